#pragma once

#include <QString>
#include <QUrl>

// The address of a loft or a release site on the public web map. The
// coordinates come from tables that imports fill without checks, so the
// address is only made from coordinates of exactly seven digits DDMMSSt with
// minutes and seconds up to 59, neither of them all zeros, and only on an
// https base address; it is built by QUrl, so nothing in it is taken as a
// path or a second query.
namespace Kaartlink {

enum class Fout { Geen, OngeldigeCoordinaten, OngeldigBasisadres };

struct Adres
{
    QUrl url;
    Fout fout = Fout::Geen;
    bool isGeldig() const { return fout == Fout::Geen; }
};

// basis: scheme and host of the map service ("https://maps.google.com");
// west: the longitude lies west of Greenwich (a release site's "-").
Adres MaakAdres(const QString &basis, const QString &latitude, const QString &longitude, bool west);

// The message of a refusal ("Ongeldige coördinaten" for the coordinates).
QString FoutTekst(Fout fout, const QString &basis);

} // namespace Kaartlink
