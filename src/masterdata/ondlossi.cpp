/*
 * Applies the release dialog's rules to the current row of the releases table, reading each value
 * from the row and writing corrections back into it. The field rules run as the user leaves a
 * field, and OK makes the last checks before posting. OK tests the flight code only for being
 * empty, so its form depends on VerlaatVluchtcode having been called earlier. The table's edit or
 * insert state is what marks a pending change.
 */
#include "masterdata/ondlossi.h"

#include "base/messages.h"
#include "base/verutil2.h"
#include "frame/datmod.h"

namespace {

const QString kVluchtcode = QStringLiteral("Vluchtcode");
const QString kKortsteAfstand = QStringLiteral("ZLU_KortsteAfstand");
const QString kLosJaar = QStringLiteral("LosJaar");

bool inBewerking(const Table &t)
{
    return t.state() == Table::State::Edit || t.state() == Table::State::Insert;
}

} // namespace

void Lossingbewerking::bewerk()
{
    // A new row keeps its insert state, so the rules can write without knowing whether the dialog
    // is adding or editing.
    if (!inBewerking(m_dm.tbLossingen))
        m_dm.tbLossingen.edit();
}

bool Lossingbewerking::ControleerVluchtcode()
{
    Table &t = m_dm.tbLossingen;
    QString code = t.str(kVluchtcode);
    if (code.size() == 2) {
        // "A7" becomes "A" + "0" + "7", so "A07". This comes before the length test, which would
        // refuse two characters.
        code = code.left(1) + QLatin1Char('0') + code.mid(1);
        bewerk();
        t.setValue(kVluchtcode, code);
    }
    if (code.isEmpty())
        return true;
    const QString kop = QStringLiteral("Ongeldige vluchtcode\n\n");
    if (code.size() < 3) {
        m_msg.showMessage(kop + QStringLiteral("Vluchtcode moet uit drie tekens bestaan!"));
        return false;
    }
    if (!IsNumeriek(QStringView(code).mid(1, 2))) {
        m_msg.showMessage(kop + QStringLiteral("tweede en derde teken moeten numeriek zijn!"));
        return false;
    }
    if (code[0] < QLatin1Char('A') || code[0] > QLatin1Char('Z')) {
        m_msg.showMessage(kop + QStringLiteral("Vluchtcode moet beginnen met een letter!"));
        return false;
    }
    return true;
}

bool Lossingbewerking::VerlaatVluchtcode()
{
    if (!ControleerVluchtcode())
        return false;
    Table &t = m_dm.tbLossingen;
    bewerk();
    // Stored before the next call, which reads the code from the row. An empty code also gets this
    // far and empties the distance.
    t.setValue(kVluchtcode, t.str(kVluchtcode).toUpper());
    BepaalZLUKortsteAfstand();
    return true;
}

QString Lossingbewerking::ZLUKortsteAfstand(const QString &vluchtcode, const QString &huidig)
{
    struct Race
    {
        // A race with two codes leaves the third place null, which the search skips.
        const char *codes[3];
        const char *afstand;
    };
    // Distances are texts in metres with zeros in front: "Z91" and "Z25" both give "0910000",
    // which is 910 km.
    static const Race races[] = {
        {{"Z91", "Z25"}, "0910000"}, {{"Z92", "Z93", "Z26"}, "0795000"}, {{"Z94", "Z27"}, "1065000"},
        {{"Z95", "Z28"}, "0905000"}, {{"Z96", "Z29"}, "0860000"},        {{"Z97", "Z30"}, "0860000"},
        {{"Z98", "Z31"}, "0920000"},
    };
    // "A07" gives an empty text, whatever huidig holds. "Z25" gives its table value, and a code
    // such as "Z40", which is not in the table, keeps huidig.
    if (!vluchtcode.startsWith(QLatin1Char('Z')))
        return {};
    for (const Race &race : races)
        for (const char *code : race.codes)
            if (code && vluchtcode == QLatin1String(code))
                return QString::fromLatin1(race.afstand);
    return huidig;
}

void Lossingbewerking::BepaalZLUKortsteAfstand()
{
    Table &t = m_dm.tbLossingen;
    // A distance typed by the user is replaced here when the code is in the table, and emptied
    // when the code does not begin with "Z".
    const QString afstand = ZLUKortsteAfstand(t.str(kVluchtcode), t.str(kKortsteAfstand));
    bewerk();
    t.setValue(kKortsteAfstand, afstand);
}

void Lossingbewerking::VerlaatLosjaar()
{
    Table &t = m_dm.tbLossingen;
    const QString jaar = t.str(kLosJaar);
    // Any other length, empty included, is left alone and does not put the row in editing.
    if (jaar.size() == 2) {
        bewerk();
        t.setValue(kLosJaar, QStringLiteral("20") + jaar);
    }
}

bool Lossingbewerking::Jaarwaarschuwing(const QDate &vandaag)
{
    const QString jaar = m_dm.tbLossingen.str(kLosJaar);
    // This is a warning only: OK does not look at the year, so a release from another year can
    // still be posted.
    if (jaar.isEmpty() || jaar == GetHuidigJaar(vandaag))
        return false;
    m_msg.inform(QStringLiteral("Het lossingsjaar van deze vlucht komt niet overeen met het jaartal van de \n\n"
                                "systeemdatum van uw pc.\n\n"
                                "Zorg dat u oude vluchten eerst verwijdert voordat u nieuwe gegevens invoert!"),
                 QStringLiteral("Waarschuwing"), MessageService::Kind::Error);
    return true;
}

Lossingbewerking::OKUitkomst Lossingbewerking::OK()
{
    Table &t = m_dm.tbLossingen;
    // A row that is not being edited has nothing to store, so the checks below are passed over.
    if (!inBewerking(t))
        return OKUitkomst::Sluiten;
    if (t.str(kVluchtcode).isEmpty()) {
        m_msg.inform(QStringLiteral("Er is geen vluchtcode ingegeven ..."), QStringLiteral("Vluchtcode fout"),
                     MessageService::Kind::Warning);
        return OKUitkomst::FocusVluchtcode;
    }
    if (t.str(QStringLiteral("LatitudeDisp")).isEmpty() || t.str(QStringLiteral("LongitudeDisp")).isEmpty()) {
        m_msg.inform(QStringLiteral("Deze losplaats heeft geen geldige coördinaten ..."),
                     QStringLiteral("Coördinaten fout"), MessageService::Kind::Warning);
        return OKUitkomst::FocusLosplaats;
    }
    // A ZLU flight without its shortest distance would be computed with 0 km
    // by every later result.
    const QString afstand = t.str(kKortsteAfstand);
    // Digits alone are not enough: "0000000" passes IsNumeriek but converts to 0 and is refused,
    // while "0910000" converts to 910000 and passes.
    if (t.integer(QStringLiteral("LossingsSoort")) == 3 && (!IsNumeriek(afstand) || afstand.toLongLong() <= 0)) {
        m_msg.inform(QStringLiteral("Bij een ZLU vlucht moet de kortste afstand (in m) worden ingegeven ..."),
                     QStringLiteral("Kortste afstand fout"), MessageService::Kind::Warning);
        return OKUitkomst::FocusKortsteAfstand;
    }
    try {
        t.post();
    } catch (const KorvelError &e) {
        // The table's post-error rule told the user; the row stays in editing.
        ToonFout(m_msg, e);
        return OKUitkomst::Blijven;
    }
    return OKUitkomst::Sluiten;
}

void Lossingbewerking::Annuleer()
{
    Table &t = m_dm.tbLossingen;
    // Closing after a successful OK finds the row out of editing and changes nothing; a closed
    // table is left alone as well.
    if (t.isOpen() && inBewerking(t))
        t.cancel();
}
