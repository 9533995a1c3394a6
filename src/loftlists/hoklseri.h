#pragma once

#include <QString>

class MessageService;
class Table;

// A series of consecutive rings for one member: a start and an end ring that
// differ only in their trailing digits. The prefix is the start ring up to
// and including its last character that is not a digit; at least two digits
// must follow it. A series holds at most 201 rings.
class HoklijstSerie
{
public:
    HoklijstSerie(Table &hoklijst, MessageService &messages) : m_hoklijst(hoklijst), m_messages(messages) {}

    // Splits the start ring. An empty ring passes and changes nothing; fewer
    // than two trailing digits give "Ongeldig startringnummer" and false.
    bool ControleerBeginRing(const QString &begin);
    // Checks the end ring against the split start. An empty ring passes. A
    // ring of another length or prefix throws KorvelError "Ongeldig
    // eindringnummer"; a tail that is not a number, an end before the start
    // and a series of more than 201 rings are told and give false.
    bool ControleerEindRing(const QString &eind);

    // Adds the rings from the split start up to the end ring, both included,
    // in one transaction: key = member, year, an empty prefix and the ring;
    // the country given; every flag false. Rings the member has already are
    // passed over. Returns the number added; false from ControleerEindRing
    // returns -1 with nothing added. A
    // store that fails otherwise was shown by the register's rule and is
    // passed on; nothing of the series is then added.
    int VoegSerieToe(const QString &vernr, const QString &lidnr, const QString &jaar, const QString &eind,
                     const QString &land);

    int VoorloopLengte() const { return m_voorloopLengte; }
    int AantalCijfers() const { return m_aantalCijfers; }
    int BeginNummer() const { return m_beginNummer; }
    int EindNummer() const { return m_eindNummer; }

private:
    Table &m_hoklijst;
    MessageService &m_messages;
    QString m_begin;
    int m_voorloopLengte = 0;
    int m_aantalCijfers = 0;
    int m_beginNummer = 0;
    int m_eindNummer = 0;
};
