/*
 * Checks the arithmetic that guards a line of a UDP file: its CRC-32, its sum of signed bytes, the
 * replacement of control characters and the routine that finishes a line for writing. Fixed values
 * pin the simple routines, and loops or separate steps built on them then serve as the reference
 * for the combined one-pass versions. Sums are added to what the caller passes in, so tests start
 * them at a nonzero value. Where a message is due, it is announced to RecordingMessages before the
 * call and verified after it.
 */
#include "base/cp1252.h"
#include "udp/crc32.h"
#include "udp/tudp.h"
#include "udp/udplayout.h"

#include "recordingmessages.h"
#include "udpfixture.h"

#include <gtest/gtest.h>

namespace {

TEST(Crc32, KnownValues)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        quint32 crc;
    };
    // The row with E9 guards against sign extension: as a signed char that byte is negative, so it
    // has to reach the CRC as the unsigned value 233.
    const Case cases[] = {
        {"check value", "123456789", 0xCBF43926u},
        {"empty", "", 0u},
        {"one letter", "a", 0xE8B7BE43u},
        {"sentence", "The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {"high byte", "\xe9", 0x0BD4B551u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BerekenCRC32(c.bytes), c.crc);
        // UpdateCRC32 carries the raw register, so the caller supplies the all-ones start and the
        // final complement. With no bytes the loop does nothing and ~0xFFFFFFFF gives the 0 of the
        // empty row.
        quint32 running = 0xFFFFFFFFu;
        for (char b : c.bytes)
            running = UpdateCRC32(running, quint8(b));
        EXPECT_EQ(~running, c.crc);
    }
}

// The eight-byte pass against the byte-by-byte CRC and sum: lengths around
// the steps and around the 1024 bytes after which the lanes of the sum are
// folded, bytes of FF (the largest a lane takes), and a control character
// at the first, a middle and the last place.
TEST(Crc32, OnePassAgreesWithByteByByte)
{
    QList<QByteArray> reeksen;
    // 1031 leaves seven bytes after the first 1024, and 2049 leaves one after the second.
    for (const int n : {0, 1, 7, 8, 9, 15, 16, 17, 1023, 1024, 1025, 1031, 2048, 2049, 3001}) {
        reeksen << QByteArray(n, '\xff') << QByteArray(n, '\x80') << QByteArray(n, ' ');
        QByteArray gemengd(n, Qt::Uninitialized);
        // Mixes bytes from 80 to FF with printable ones from 20 to 7E, so positive and negative
        // terms alternate in the sum: i = 0 gives 80, i = 1 gives 2B, i = 3 gives EF. None is
        // below 20, so the only control character in a series is the one placed below.
        for (int i = 0; i < n; ++i)
            gemengd[i] = char(i % 3 == 0 ? 0x80 + (i * 37) % 128 : 0x20 + (i * 11) % 95);
        reeksen << gemengd;
        for (const int plaats : {0, n / 2, n - 1}) {
            // An empty series has no place to overwrite; n - 1 would be -1.
            if (n == 0)
                continue;
            // The two ends of the control range; 20, the first value outside it, is covered by the
            // series of spaces.
            for (const char teken : {'\0', '\x1f'}) {
                QByteArray metTeken = gemengd;
                metTeken[plaats] = teken;
                reeksen << metTeken;
            }
        }
    }
    for (const QByteArray &bytes : reeksen) {
        SCOPED_TRACE(bytes.size());
        quint32 crc = 0xFFFFFFFFu;
        qint64 som = 0;
        bool stuur = false;
        for (char b : bytes) {
            crc = UpdateCRC32(crc, quint8(b));
            // The reference sum takes a byte as signed: FF counts as -1 and 80 as -128.
            som += qint8(b);
            stuur = stuur || quint8(b) < 32;
        }
        // Starting at 3 shows that the call adds to the running sum instead of overwriting it.
        qint64 tekensom = 3;
        EXPECT_EQ(UpdateCRC32(0xFFFFFFFFu, bytes, tekensom), crc);
        EXPECT_EQ(tekensom, som + 3);
        tekensom = 3;
        // Starts as the opposite of the expected answer, so a call that left the flag alone would
        // fail, whether or not there is a control character.
        bool stuurteken = !stuur;
        EXPECT_EQ(UpdateCRC32(0xFFFFFFFFu, bytes, tekensom, stuurteken), crc);
        EXPECT_EQ(tekensom, som + 3);
        EXPECT_EQ(stuurteken, stuur);
        EXPECT_EQ(Bytesom(bytes), som);
    }
}

TEST(TUdpLijn, BerekenCRCWritesEightUpperCaseDigits)
{
    RecordingMessages messages;
    EXPECT_EQ(TUdp::BerekenCRC("123456789", messages), "CBF43926");
    EXPECT_EQ(TUdp::BerekenCRC("", messages), "00000000");
    EXPECT_EQ(TUdp::BerekenCRC("x31", messages), "001685F0"); // leading zeros kept
    // A line is Windows-1252 bytes: "é" is the single byte E9.
    EXPECT_EQ(TUdp::BerekenCRC(QStringLiteral("é"), messages), "0BD4B551");
    // Nothing after a NUL counts.
    EXPECT_EQ(TUdp::BerekenCRC(QStringLiteral("123456789") + QChar(0) + QStringLiteral("abc"), messages), "CBF43926");
}

TEST(TUdpLijn, OnlyTheFirst749CharactersAreCovered)
{
    RecordingMessages messages;
    // Exactly the covered length, so this CRC comes without a message and can serve as the
    // reference for the longer line.
    const QString kort(749, QLatin1Char('A'));
    const QString crc = TUdp::BerekenCRC(kort, messages); // no message
    EXPECT_EQ(messages.shown().size(), 0);

    messages.expect("Record is langer dan maximaal toegestane lengte!");
    const QString lang = kort + QStringLiteral("B");
    EXPECT_EQ(TUdp::BerekenCRC(lang, messages), crc);
    EXPECT_EQ(lang.size(), 750); // the caller's line is not changed
    messages.verify();
}

// The expected values follow from the Windows-1252 byte read as signed: é is E9, 233 - 256 = -23.
// The text and its encoded bytes must give the same sum, since both forms are passed to Tekensom.
TEST(TUdpLijn, TekensomCountsBytesAsSigned)
{
    struct Case
    {
        const char *name;
        QString regel;
        double som;
    };
    const Case cases[] = {
        {"empty", "", 0},
        {"plain", "AB", 65 + 66},
        {"e acute counts -23", QStringLiteral("é"), -23},
        {"mixed", QStringLiteral("Hé"), 72 - 23},
        {"euro sign is byte 80", QStringLiteral("€"), -128},
        {"y diaeresis is byte FF", QStringLiteral("ÿ"), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TUdp::Tekensom(c.regel), c.som);
        EXPECT_EQ(TUdp::Tekensom(encodeCp1252(c.regel)), c.som); // the file's bytes
    }
}

TEST(TUdpLijn, CrcKloptComparesTheLastEightBytesWithTheDataBeforeThem)
{
    struct Case
    {
        const char *name;
        QByteArray regel;
        bool klopt;
    };
    // The E9 literal is split because a hex escape takes in the hex digits that follow it; joined,
    // the 0BD4B551 would become part of the escape. A line of just 00000000 is right because the
    // CRC of no data is 0, while seven characters cannot hold a check field at all.
    const Case cases[] = {
        {"plain", "123456789CBF43926", true},
        {"a byte above 7F",
         "\xe9"
         "0BD4B551",
         true},
        {"lower-case check field", "123456789cbf43926", false},
        {"one data byte changed", "123456780CBF43926", false},
        {"only a check field", "00000000", true},
        {"shorter than a check field", "0000000", false},
        {"empty", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessages messages;
        EXPECT_EQ(TUdp::CrcKlopt(c.regel, messages), c.klopt);
    }

    RecordingMessages messages;
    const QString kort(749, QLatin1Char('A'));
    // The 750th A falls outside the covered length, so the CRC of 749 characters still matches.
    // The line is reported as too long and yet accepted.
    const QByteArray lang = QByteArray(750, 'A') + TUdp::BerekenCRC(kort, messages).toLatin1();
    messages.expect("Record is langer dan maximaal toegestane lengte!");
    EXPECT_TRUE(TUdp::CrcKlopt(lang, messages));
    messages.verify();
}

// The one-pass check and sum against the byte-by-byte CRC and Tekensom, on
// lengths around the eight-byte steps, bytes above 7F, a NUL and lines past
// the covered length.
TEST(TUdpLijn, CrcKloptWithTheSumAgreesWithTheByteByByteWay)
{
    QList<QByteArray> data;
    for (int n = 0; n <= 40; ++n) {
        QByteArray d;
        for (int i = 0; i < n; ++i)
            d += char(i % 3 == 0 ? 0x80 + (i * 37) % 128 : 0x20 + (i * 11) % 95);
        data << d;
    }
    // The explicit size keeps the bytes after the NUL, where a plain C string would stop. The size
    // of 18 includes the literal's closing NUL. The lengths 749 and 750 lie on either side of the
    // limit.
    data << QByteArray("ab\0cdefghijklmnop", 18) << QByteArray(749, '\xe9') << QByteArray(750, 'Z')
         << QByteArray(763, '\xff');
    for (const QByteArray &d : data) {
        SCOPED_TRACE(d.size());
        // The CRC covers at most 749 bytes and stops before the first NUL: "ab\0cdef..." is
        // covered only as "ab", and 763 bytes of FF only as the first 749.
        const QByteArray gedekt = d.left(749).left(d.indexOf('\0') < 0 ? d.size() : d.indexOf('\0'));
        // QByteArray::number gives lower-case digits without leading zeros, whereas the check
        // field is eight upper-case digits, hence the padding and toUpper.
        const QByteArray goed = d + QByteArray::number(BerekenCRC32(gedekt), 16).rightJustified(8, '0').toUpper();
        QByteArray fout = goed;
        // Swaps the last digit for one that certainly differs, so only the check field is wrong
        // and the data stays the same.
        fout[fout.size() - 1] = fout.back() == '0' ? '1' : '0';
        for (const bool klopt : {true, false}) {
            const QByteArray &regel = klopt ? goed : fout;
            RecordingMessages messages;
            if (d.size() > 749)
                messages.expect("Record is langer dan maximaal toegestane lengte!");
            qint64 som = 5;
            EXPECT_EQ(TUdp::CrcKlopt(regel, messages, som), klopt);
            // The sum runs over the whole line, check field included, also past a NUL or the
            // covered length, and is delivered even when the CRC does not match.
            EXPECT_EQ(double(som - 5), TUdp::Tekensom(regel));
            messages.verify();
        }
    }
}

// Adds up the sample per record type, the first digit of a line, and compares the totals with
// those stored in its closing record 9. Lines of type 4 count twice: whole in their own total, and
// with only their first kInkorfcontroleLengte characters in the Inkorfcontrole total. Record 9
// itself is in none of the totals.
TEST(TUdpLijn, TekensomGivesTheControlTotalsOfTheSample)
{
    double controle[5] = {};
    double inkorf = 0;
    QString sluitrecord;
    for (const QString &regel : voorbeeldDBestand()) {
        const int soort = regel[0].digitValue();
        if (soort >= 0 && soort <= 4)
            controle[soort] += TUdp::Tekensom(regel);
        if (soort == 4)
            inkorf += TUdp::Tekensom(QStringView(regel).left(UdpLayout::kInkorfcontroleLengte));
        if (soort == 9)
            sluitrecord = regel;
    }
    const QHash<QString, QString> r9 = UdpLayout::Knip(UdpLayout::Record9(), sluitrecord);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(controle[i], r9[QStringLiteral("Controle%1").arg(i)].toDouble()) << i;
    EXPECT_EQ(inkorf, r9["Inkorfcontrole"].toDouble());
}

TEST(TUdpLijn, ControleerTekensReplacesControlCharactersOneByOne)
{
    RecordingMessages messages;
    messages.expect(QStringLiteral("Ongeldig teken in record: 3  positie: 5  Ascii-waarde: 9\n\n\t gewijzigd in *"));
    messages.expect(QStringLiteral("Ongeldig teken in record: 3  positie: 7  Ascii-waarde: 0\n\n"));
    // Positions in the messages count from 1: the tab at index 4 is reported as 5 and the NUL at
    // index 6 as 7. The é and ~ must come through unchanged, and a replacement keeps the length,
    // so later positions do not shift.
    QString regel = QStringLiteral("0005\tA") + QChar(0) + QStringLiteral("é~");
    TUdp::ControleerTekens(regel, 3, messages);
    EXPECT_EQ(regel, QStringLiteral("0005*A*é~"));
    messages.verify();
    EXPECT_EQ(messages.shown().size(), 2);
}

TEST(TUdpLijn, ControleerTekensNamesTheMemberOfARecord1)
{
    RecordingMessages messages;
    messages.expect(QStringLiteral("  positie: 20  Ascii-waarde: 13\n\n\r gewijzigd in *\n\n"
                                   "(Zie ledenbestand lidnummer: 1234.0056)"));
    // Nineteen characters precede the carriage return, which puts it at position 20. The member
    // number in the message has to come from the line itself, as the call is given only the text
    // and a record number.
    QString regel = QStringLiteral("1071234123400561234") + QChar(13) + QStringLiteral("0");
    TUdp::ControleerTekens(regel, 12, messages);
    EXPECT_EQ(regel, QStringLiteral("1071234123400561234*0"));
    messages.verify();

    QString schoon = voorbeeldRegel('1');
    const QString voor = schoon;
    TUdp::ControleerTekens(schoon, 1, messages); // high characters pass silently
    EXPECT_EQ(schoon, voor);
}

// The writer's one pass gives what the three steps give, also where one of
// them has a message to show; on the file's bytes it finishes a line that
// needs no message in place and leaves the others to the text.
TEST(TUdpLijn, MaakRegelAfIsTheThreeStepsInOne)
{
    // An empty af means there is no fixed text for the row: som is then not looked at, and the
    // result is only compared with the three separate steps.
    struct Case
    {
        const char *name;
        QString regel;
        QStringList meldingen;
        QString af;
        double som;
    };
    const QString lang = QString(749, QLatin1Char('A')) + QStringLiteral("B");
    // The expected sums include the check digits: 477 for the digits 1 to 9 plus 467 for CBF43926
    // makes 944, and an empty line still counts eight zeros of 48.
    const Case cases[] = {
        {"check value", "123456789", {}, "123456789CBF43926", 477 + 67 + 66 + 70 + 52 + 51 + 57 + 50 + 54},
        {"empty", "", {}, "00000000", 8 * 48},
        {"high characters", QStringLiteral("é€"), {}, QString(), -23 - 128},
        {"a control character",
         QStringLiteral("00\t5"),
         {QStringLiteral("Ongeldig teken in record: 4  positie: 3  Ascii-waarde: 9\n\n\t gewijzigd in *")},
         QString(),
         0},
        {"too long", lang, {QStringLiteral("Record is langer dan maximaal toegestane lengte!")}, QString(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingMessages stappen;
        RecordingMessages ineen;
        for (const QString &m : c.meldingen) {
            stappen.expect(m);
            ineen.expect(m);
        }
        // The order matters: control characters are replaced first, so the CRC is taken over
        // "00*5" and not over the text with the tab, and the sum comes last because it includes
        // the CRC.
        QString verwacht = c.regel;
        TUdp::ControleerTekens(verwacht, 4, stappen);
        verwacht += TUdp::BerekenCRC(verwacht, stappen);
        double somVerwacht = 1000;
        somVerwacht += TUdp::Tekensom(verwacht);

        QString regel = c.regel;
        double som = 1000;
        TUdp::MaakRegelAf(regel, 4, som, ineen);
        EXPECT_EQ(regel, verwacht);
        EXPECT_EQ(som, somVerwacht);
        if (!c.af.isEmpty()) {
            EXPECT_EQ(regel, c.af);
            EXPECT_EQ(som, 1000 + c.som);
        }
        stappen.verify();
        ineen.verify();

        // The buffer already holds an earlier line, and its size, 14, tells the call where the new
        // line starts. Those bytes must stay as they are and must not enter the CRC or the sum.
        const QByteArray vorige = "vorige regel\r\n";
        QByteArray uit = vorige + encodeCp1252(c.regel);
        double bytesSom = 1000;
        const bool af = TUdp::MaakRegelAf(uit, vorige.size(), bytesSom);
        // On true the CRC and a line end are appended, and the line end is not counted in the sum.
        // On false, when a message would be due, both buffer and sum are left untouched.
        EXPECT_EQ(af, c.meldingen.isEmpty());
        EXPECT_EQ(uit, af ? vorige + encodeCp1252(verwacht) + "\r\n" : vorige + encodeCp1252(c.regel));
        EXPECT_EQ(bytesSom, af ? somVerwacht : 1000);
    }
}

// Only a text made up entirely of digits has a value; a space, a minus sign or an empty text gives
// 0. Fifteen nines stay exact, as a double holds whole numbers up to 2^53, about 9.007e15.
TEST(TUdpLijn, NumeriekeWaarde)
{
    EXPECT_EQ(TUdp::NumeriekeWaarde("00123", "Aantal mee"), 123);
    EXPECT_EQ(TUdp::NumeriekeWaarde("999999999999999", "Controle"), 999999999999999.0);
    EXPECT_EQ(TUdp::NumeriekeWaarde("12 3", "Kloknummer"), 0);
    EXPECT_EQ(TUdp::NumeriekeWaarde(" 12", "Kloknummer"), 0);
    EXPECT_EQ(TUdp::NumeriekeWaarde("", "Kloknummer"), 0);
    EXPECT_EQ(TUdp::NumeriekeWaarde("-1", "Kloknummer"), 0);
}

} // namespace
