#pragma once

#include "calculator/herleimeldingen.h"

#include <QString>

class MessageService;

// The calculator's messages through the system's message service: the
// desktop's boxes, the standard error stream without a display, or the
// tests' recorder. Texts are decoded from Windows-1252 on the way.
class MeldingenVia : public HerleiMeldingen
{
public:
    explicit MeldingenVia(MessageService &messages) : m_messages(messages) {}

    void melding(const std::string &tekst) override;
    void toon(const std::string &tekst, const std::string &titel, Soort soort) override;
    Invoer vraag(const std::string &titel, const std::string &prompt, std::string &antwoord) override;
    void geenNeutralisatietabel() override;

private:
    MessageService &m_messages;
};

// The text of the missing-table message, with the installation's web
// address (key "Webadres" of the installation data) or a general pointer to
// the maker's site.
QString geenTabelTekst();
