#pragma once

#include "base/lidnummer.h"
#include "base/table.h"

class MessageService;

// The structures of every table, each written once. Tables are created from
// these, and the template archive's empty tables are made from them.
namespace TableDefs {
TableDef leden();
TableDef losplaatsen();
TableDef lossingen();
TableDef hoklijsten();
TableDef kampSrt();
TableDef kampVlu();
TableDef prestaties();
TableDef udp1();
TableDef udp2();
TableDef udp3();
TableDef udp4();
TableDef uitslag();
TableDef totalen();
TableDef stdKosten();
TableDef poulNivs();
TableDef poulInleg();
TableDef verzamelstaat();
TableDef krantLeden();
TableDef krantPlaatsen();
TableDef series();
TableDef prijzen();
TableDef punten();
TableDef groepsPlaatsen();
TableDef afdSec();
TableDef plaatsCijfers();
TableDef verSel();
TableDef verenigingen();
} // namespace TableDefs

// The data module: the one owner of every table of the main program, with
// the rules that belong to the tables themselves (folders and files,
// structures, calculated and lookup fields, master-detail links, and what
// happens when a row is posted or a post fails).
//
// Folders are relative to the program folder, which is the current folder
// for the whole run: "" is the program folder, "Data" the data folder.
class TDM
{
public:
    // When the four flight tables are made anew: at once, or when the caller
    // calls recreateFlightTables (the program does so after its window shows).
    enum class Vluchttabellen { Nu, Later };
    // Creates the table objects and recreates the four flight tables empty in
    // the program folder. Opens no table.
    explicit TDM(MessageService &messages, Vluchttabellen vluchttabellen = Vluchttabellen::Nu);
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // True when tbLeden holds the member; tbLeden then stands on that row,
    // otherwise it stays where it was. tbLeden must be open.
    bool ZoekLid(const QString &vernr, const QString &lidnr);
    bool ZoekLid(const Lidnummer &lid) { return ZoekLid(lid.vernr, lid.lidnr); }

    // Club tables in the data folder (tbLeden is pointed at the mode folder
    // in the modes N, Z and S).
    Table tbLeden;
    Table tbLosplaatsen;
    Table tbLossingen;
    Table tbHoklijsten;

    // Tables in the mode folder, pointed there by their dialogs.
    Table tbKampSrt;
    Table tbKampVlu;
    Table tbPrestaties;

    // The flight being worked on, in the program folder.
    Table tbUDP1;
    Table tbUDP2;
    Table tbUDP3;
    Table tbUDP4;
    // A second object on "UDP1.db" for the participant search, so that it can
    // filter and mark without moving tbUDP1.
    Table tbUDP1Z;
    // The stamp that the four flight tables' files got when they were last
    // emptied for a flight (TUdp::InitLezen). A write of a flight file checks
    // that the files still carry it: tables that another run of the program
    // made anew in the meantime no longer hold the flight.
    qint32 udpStempel = 0;

    // Work tables in the program folder.
    Table tbUitslag;
    Table tbTotalen;
    Table tbStdKosten;
    Table tbPoulNivs;
    Table tbPoulInleg;
    Table tbVerzamelstaat;
    Table tbKrantLeden;
    Table tbKrantPlaatsen;
    Table tbSeries;
    Table tbPrijzen;
    Table tbPunten;
    Table tbGroepsPlaatsen;
    Table tbAfdSec;
    Table tbPlaatsCijfers;
    Table tbVerSel;
    Table tbVerenigingen;

    // The table upgrades point this at the old table they copy from.
    Table tbConversie;

    DataSource dsLeden{&tbLeden};
    DataSource dsLosplaatsen{&tbLosplaatsen};
    DataSource dsLossingen{&tbLossingen};
    DataSource dsHoklijsten{&tbHoklijsten};
    DataSource dsKampSrt{&tbKampSrt};
    DataSource dsKampVlu{&tbKampVlu};
    DataSource dsUDP1{&tbUDP1};
    DataSource dsUDP2{&tbUDP2};
    DataSource dsUDP3{&tbUDP3};
    DataSource dsUDP4{&tbUDP4};
    DataSource dsUDP1Z{&tbUDP1Z};
    DataSource dsUitslag{&tbUitslag};
    DataSource dsStdKosten{&tbStdKosten};
    DataSource dsPoulNivs{&tbPoulNivs};
    DataSource dsPoulInleg{&tbPoulInleg};
    DataSource dsVerzamelstaat{&tbVerzamelstaat};
    DataSource dsKrantLeden{&tbKrantLeden};
    DataSource dsPunten{&tbPunten};
    DataSource dsVerSel{&tbVerSel};
    DataSource dsVerenigingen{&tbVerenigingen};
    DataSource dsConversie{&tbConversie};

    // Every table object, for code that closes them all (backup, restore).
    QList<Table *> allTables();

    MessageService &messages() { return m_messages; }

    // Nothing of a flight survives a restart but its clock file: the four
    // flight tables made anew (left as they are when empty and of the
    // layout), their data sources on.
    void recreateFlightTables();

private:
    void setUpCalculatedFields();
    void setUpRules();

    MessageService &m_messages;
};

// Coordinates as shown: "+50:51:22,5" from the stored "5051225", "-" for a
// negative longitude; the empty text for an empty coordinate.
QString CoordinaatWeergave(const QString &coordinate, bool negative);
