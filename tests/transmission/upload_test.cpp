// The multipart body byte for byte, the poster against a local HTTPS server,
// and the results and loft-list uploads with their verdicts.
#include "transmission/hoklijstupload.h"
#include "transmission/multipart.h"
#include "transmission/uitslagupload.h"

#include "base/filenames.h"
#include "base/textfile.h"
#include "frame/datmod.h"

#include "uploadfixture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks the upload code from the outside: first the multipart bytes, the field cleaning and the
// verdict on an answer as plain functions, then whole uploads over TLS to a server in the same
// process. The fixtures keep one server and one poster per test, so a test first sets the server's
// answer and the expected boxes, then calls upload(), then reads back the requests, the boxes and
// the trace file. Several tests run more than one upload in a loop, so requests, boxes and trace
// lines pile up, and their checks look at the last entry or at a count taken before the call.
const QByteArray B = "--Boundary_5_1604920443_1484085316217";
// The closing delimiter is B with two more hyphens and a line end. The boundary in the
// Content-Type header is the same text without the two leading hyphens.
const QByteArray Einde = "--Boundary_5_1604920443_1484085316217--\r\n";

// Spells out the expected part by hand instead of calling MultipartSchrijver, so the writer is
// never compared with itself. A part starts with the delimiter and ends with a line end, so parts
// can be joined with plain +. The value is taken as raw bytes: a caller gives it as it must appear
// in the body.
QByteArray tekstdeel(const QByteArray &naam, const QByteArray &waarde)
{
    return B + "\r\nContent-Disposition: form-data; name=\"" + naam + "\"\r\n\r\n" + waarde + "\r\n";
}

TEST(Multipart, TextAndFilePartsByteForByte)
{
    QTemporaryDir map;
    const QString leeg = map.filePath("DA120123.zip");
    // Opening for writing creates the file with zero bytes, and the temporary QFile closes it
    // again at the end of the statement.
    QFile(leeg).open(QIODevice::WriteOnly);
    const struct
    {
        const char *naam;
        std::function<void(MultipartSchrijver &)> schrijf;
        // The bytes after the header's empty line are the value plus one line end, whatever the
        // value is. "a\r\nb\r\n" therefore ends in two line ends, and an empty zip leaves only the
        // line end. The é must come out as the single byte E9, not as the two bytes of UTF-8.
        QByteArray verwacht;
    } gevallen[] = {
        {"one part of five lines", [](MultipartSchrijver &s) { s.SchrijfTekstdeel("A", "x"); },
         B + "\r\nContent-Disposition: form-data; name=\"A\"\r\n\r\nx\r\n" + Einde},
        {"an empty value gives two empty lines", [](MultipartSchrijver &s) { s.SchrijfTekstdeel("A", ""); },
         B + "\r\nContent-Disposition: form-data; name=\"A\"\r\n\r\n\r\n" + Einde},
        {"a value of two lines gets one more line end",
         [](MultipartSchrijver &s) { s.SchrijfTekstdeel("A", "a\r\nb\r\n"); },
         B + "\r\nContent-Disposition: form-data; name=\"A\"\r\n\r\na\r\nb\r\n\r\n" + Einde},
        {"an empty zip", [&](MultipartSchrijver &s) { s.SchrijfBestandsdeel(1, leeg, "DA120123.zip"); },
         B +
             "\r\nContent-Type: application/zip\r\nContent-Disposition: form-data; name=\"FileUpload1\";  "
             "filename=\"DA120123.zip\"\r\n\r\n\r\n" +
             Einde},
        {"Windows-1252 text", [](MultipartSchrijver &s) { s.SchrijfTekstdeel("Verenigingsnaam", "Zwaluw é"); },
         B + "\r\nContent-Disposition: form-data; name=\"Verenigingsnaam\"\r\n\r\nZwaluw \xe9\r\n" + Einde},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        QBuffer body;
        body.open(QIODevice::ReadWrite);
        MultipartSchrijver schrijver(body);
        g.schrijf(schrijver);
        // The closing delimiter is a separate call, so parts can be added one by one. Without it
        // the body would lack the Einde that each expected value ends with.
        schrijver.SchrijfEinde();
        EXPECT_EQ(body.data(), g.verwacht);
    }
    EXPECT_EQ(Multipart::Inhoudstype(), "multipart/form-data; boundary=Boundary_5_1604920443_1484085316217");
}

TEST(Hoklijst, FieldsAreCleanedOnce)
{
    // A bar would split a field of the loft list, so it becomes a colon; each quote becomes a
    // space. "<b>" must give "&lt;b&gt;" and not "&amp;lt;b&amp;gt;": the ampersands that the
    // cleaning adds itself are not escaped again.
    const struct
    {
        const char *in, *uit;
    } gevallen[] = {
        {"Rood|wit", "Rood:wit"}, {"a\"b'c", "a b c"}, {"<b>", "&lt;b&gt;"},
        {"K&L", "K&amp;L"},       {"a\\b", "a-b"},     {"Blauw", "Blauw"},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(HoklijstUpload::SchoonVeld(QString::fromUtf8(g.in)), QString::fromUtf8(g.uit)) << g.in;
}

TEST(Uitslag, TheFirstLineThatDecidesJudgesTheAnswer)
{
    // 0 means done, 1 means refused and -1 means that no line decided. The done marker is matched
    // in either case, ERROR only in capitals. A line with both counts as done, yet it is still
    // handed back in regel, as the third row shows.
    const struct
    {
        QStringList antwoord;
        int uitkomst;
        const char *regel;
    } gevallen[] = {
        {{"Ontvangen", "Uploaden Voltooid."}, 0, ""},
        {{"ERROR: vlucht onbekend", "Uploaden voltooid"}, 1, "ERROR: vlucht onbekend"},
        {{"ERROR maar Uploaden voltooid"}, 0, "ERROR maar Uploaden voltooid"},
        {{"error in kleine letters"}, -1, ""},
        {{}, -1, ""},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.antwoord.join('|').toStdString());
        // Fresh for each row, so an expected empty text can't be met or spoiled by the line of an
        // earlier row.
        QString regel;
        EXPECT_EQ(UitslagUpload::BeoordeelAntwoord(g.antwoord, regel), g.uitkomst);
        EXPECT_EQ(regel, g.regel);
    }
}

// ----- the results upload against the local server ----------------------------------------

struct UitslagUploadTest : UploadTest
{
    // The order is club number, club name, place, flight code, three reply addresses, program
    // version and package path. Two addresses are empty on purpose: their parts must still be
    // sent. The path holds a folder, of which only the file name may reach the body.
    UitslagGegevens gegevens{"0123",  "De Zwaluw",       "Aalten", "A12", {"secretaris@example.nl", "", ""},
                             "25.06", "Tmp/DA125123.zip"};
    // The 22 bytes of a zip archive without entries: its end record, a signature of 4 bytes and 18
    // zeros. The zeros also show that the body is not cut at a null byte.
    const QByteArray zip = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

    void SetUp() override
    {
        // The base comes first because it makes the program folder, starts the server and stores
        // the account.
        UploadTest::SetUp();
        QDir().mkpath("Tmp");
        QFile pakket(gegevens.pakket);
        pakket.open(QIODevice::WriteOnly);
        pakket.write(zip);
    }

    // As the send's button runs it: a failure is shown once, in its box.
    void upload()
    {
        // A new upload object for each call, but the fixture's own poster, so a test can set its
        // time limit beforehand and read its status code afterwards.
        UitslagUpload upload(msg, poster);
        // The account is read inside the guarded call. A change made by zetAccount thus counts for
        // the next upload, and a missing account ends up in a box like other failures.
        Probeer(msg, [&] { upload.UploadUitslag(gegevens, UploadAccount::Lees()); });
    }
};

TEST_F(UitslagUploadTest, TheServerReceivesTheBodyAndHeadersExactlyAndTheSuccessIsShown)
{
    server->antwoord(200, "OK", "Bestand ontvangen\r\nUploaden voltooid.\r\n");
    // Only the one address that is filled in is listed; the two empty ones leave no lines behind.
    msg.expect("Uploaden voltooid.\n\nEr wordt over enkele ogenblikken een ontvangstbevestiging en "
               "foutenrapportage verzonden naar:\n\nsecretaris@example.nl\n\nControleer de informatie in deze mail "
               "zorgvuldig.");
    upload();
    // An ASSERT, because the lines below index the first box and would read past the end of an
    // empty list.
    ASSERT_EQ(msg.shown().size(), 1);
    EXPECT_EQ(msg.shown()[0].title, "Uploaden voltooid!");
    EXPECT_EQ(msg.shown()[0].kind, MessageService::Kind::Information);

    ASSERT_EQ(server->verzoeken().size(), 1);
    const TlsServer::Verzoek &v = server->verzoeken()[0];
    EXPECT_EQ(v.regel, "POST /UplKR/upl_UDP_kr.php HTTP/1.1");
    EXPECT_EQ(v.header("Content-Type"), "multipart/form-data; boundary=Boundary_5_1604920443_1484085316217");
    EXPECT_EQ(v.header("User-Agent"), "Mozilla/3.0 (compatible)");
    EXPECT_EQ(v.header("Accept"), "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    EXPECT_EQ(v.header("Authorization"), basic());
    EXPECT_EQ(v.header("Content-Length"), QByteArray::number(v.body.size()));
    // Qt Network adds these two headers itself when a request is told to bypass the cache, so
    // their absence has to be checked.
    EXPECT_FALSE(v.heeftHeader("Cache-Control"));
    EXPECT_FALSE(v.heeftHeader("Pragma"));
    // The order of the parts is fixed, with the file last. The two spaces before filename belong
    // to the expected bytes.
    const QByteArray verwacht =
        tekstdeel("Versie", "2018") + tekstdeel("Vereniging", "0123") + tekstdeel("Verenigingsnaam", "De Zwaluw") +
        tekstdeel("Verenigingsplaats", "Aalten") + tekstdeel("Vluchtcode", "A12") +
        tekstdeel("EmailReply1", "secretaris@example.nl") + tekstdeel("EmailReply2", "") + tekstdeel("EmailReply3", "") +
        tekstdeel("Applicatie", "Korvel 25.06") + tekstdeel("Extra", "UitslagTokenAbc") + B +
        "\r\nContent-Type: application/zip\r\nContent-Disposition: form-data; name=\"FileUpload1\";  "
        "filename=\"DA125123.zip\"\r\n\r\n" +
        zip + "\r\n" + Einde;
    EXPECT_EQ(v.body, verwacht);

    // The answer kept, the body gone, the trace written after the verdict.
    EXPECT_EQ(readLines(FileNames::UploadUdpKopie), QStringList({"Bestand ontvangen", "Uploaden voltooid."}));
    EXPECT_FALSE(QFile::exists(FileNames::TstUdpBestand));
    // The trace holds every line of the request as the server received it,
    // the credentials left out.
    const QStringList trace = readLines(FileNames::UploadStatusLog);
    // Written out literally, so a change in the headers or their order shows up here even when the
    // trace and the request still agree with each other.
    const QStringList kop{"cmd> POST /UplKR/upl_UDP_kr.php HTTP/1.1",
                          "cmd> Host: " + server->host(),
                          "cmd> Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*",
                          "cmd> User-Agent: Mozilla/3.0 (compatible)",
                          "cmd> Content-Type: multipart/form-data; boundary=Boundary_5_1604920443_1484085316217",
                          "cmd> Content-Length: " + QString::number(v.body.size()),
                          "cmd> Authorization: Basic",
                          "cmd> Connection: Keep-Alive",
                          "cmd> Accept-Encoding: identity",
                          "cmd> Accept-Language: nl-NL, en-US, *"};
    EXPECT_EQ(trace.mid(0, kop.size()), kop);
    QStringList ontvangen;
    // The second comparison builds the lines from what the server really received. Only the
    // Authorization line is shortened, since the trace must stop after the word Basic.
    for (const QByteArray &regel : v.kopregels)
        ontvangen << "cmd> " + (regel.startsWith("Authorization:") ? QString("Authorization: Basic")
                                                                   : QString::fromLatin1(regel));
    EXPECT_EQ(trace.mid(0, ontvangen.size()), ontvangen);
    // These four lines follow directly after the request lines, so the number of received header
    // lines is their offset.
    EXPECT_EQ(trace.mid(ontvangen.size(), 4), QStringList({"text/html => upl_UDP_kr.php", "Document = upl_UDP_kr.php",
                                                           "RequestDone Error = 0", "StatusCode = 200"}));
    // Looked up without a position, as the place of this line among the answer's headers doesn't
    // matter.
    EXPECT_TRUE(trace.contains("hdr>Content-Type: text/html"));
    // The password never lands in a file, plain or as the header has it.
    EXPECT_EQ(bestandenMet(Wachtwoord.toUtf8()), QStringList());
    // The header carries user and password together in Base64, which a search for the plain
    // password would not find.
    EXPECT_EQ(bestandenMet(("club0123:" + Wachtwoord).toUtf8().toBase64()), QStringList());
    // The secrets file is the user's alone.
    EXPECT_EQ(QFile::permissions(UploadAccount::Geheimbestand()) & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());
}

TEST_F(UitslagUploadTest, EveryOutcomeGetsItsBox)
{
    // With status 200 the lines of the answer decide; with another status the code is shown and
    // the text "kapot" is not. When no line decides, the box has no line to quote and so begins
    // with the two line ends.
    const struct
    {
        const char *naam;
        int status;
        QByteArray antwoord;
        QString titel, tekst;
    } gevallen[] = {
        {"marker on the second line in other capitals", 200, "Ontvangen\r\nUploaden Voltooid.\r\n",
         "Uploaden voltooid!", "Uploaden voltooid.\n\n"},
        {"the first deciding line wins", 200, "ERROR: vlucht A12 onbekend\r\nUploaden voltooid\r\n", "Uploaden mislukt!",
         "ERROR: vlucht A12 onbekend\n\nIndien het uploaden niet lukt probeer dan te verzenden per email of te "
         "uploaden via de website."},
        {"error in lower case decides nothing", 200, "error\r\n", "Uploaden mislukt!",
         "\n\nIndien het uploaden niet lukt"},
        {"a server error", 500, "kapot", "Upload fout", "Uploaden udp-bestand is mislukt!\n\nFout code: 500"},
        {"not allowed", 401, "", "Upload fout", "Uploaden udp-bestand is mislukt!\n\nFout code: 401"},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        server->antwoord(g.status, "Reden", g.antwoord);
        msg.expect(g.tekst);
        upload();
        msg.verify();
        EXPECT_EQ(msg.shown().last().title, g.titel);
        // Only the start is compared, because several rows give just the beginning of a longer
        // text.
        EXPECT_TRUE(msg.shown().last().text.startsWith(g.tekst));
    }
    // Every outcome keeps its trace; a failure in the three lines of a failed post.
    const QStringList trace = readLines(FileNames::UploadStatusLog);
    // These are the lines of the last row, the 401, so this check depends on the order of the
    // table.
    EXPECT_EQ(trace.mid(trace.size() - 3), QStringList({"POST Failed !", "StatusCode   = 401", "ReasonPhrase = Reden"}));
}

TEST_F(UitslagUploadTest, NoAnswerFromTheHostIs404)
{
    // Nothing listens on this port, so the connection is refused straight away and the time limit
    // plays no part.
    const auto poortDicht = [this]() { zetAccount(QString("127.0.0.1:%1").arg(geslotenPoort())); };
    const auto zwijgt = [this]() {
        // The case before this one left the account pointing at the closed port, so the real host
        // has to be put back first.
        zetAccount(server->host());
        server->zwijg();
        // In milliseconds. The host accepts but stays silent, so the test takes as long as this
        // limit.
        poster.setTijdslimiet(300);
    };
    for (const auto &[naam, stel] : {std::pair<const char *, std::function<void()>>{"a closed port", poortDicht},
                                     {"a host that never answers", zwijgt}}) {
        SCOPED_TRACE(naam);
        stel();
        msg.expect("Uploaden udp-bestand is mislukt!\n\nFoutcode: 404\n\nControleer uw internetverbinding");
        upload();
        msg.verify();
        EXPECT_EQ(msg.shown().last().title, "Upload error");
        // No server sent this 404: the poster sets it itself when no answer came. The box then
        // says "Foutcode", whereas a status from the server is shown as "Fout code".
        EXPECT_EQ(poster.StatusCode(), 404);
        const QStringList trace = readLines(FileNames::UploadStatusLog);
        // Takes two of the last three lines. The third is the reason, which differs between a
        // refused connection and a silent host.
        EXPECT_EQ(trace.mid(trace.size() - 3, 2), QStringList({"POST Failed !", "StatusCode   = 404"}));
    }
}

TEST_F(UitslagUploadTest, AConnectionClosedBeforeTheAnswerGetsTheRequestOnce)
{
    server->verbreek();
    msg.expect("Uploaden udp-bestand is mislukt!\n\nFoutcode: 404\n\nControleer uw internetverbinding");
    upload();
    msg.verify();
    // A post repeated after a lost connection could hand in the same results twice. A retry would
    // raise this count, or the count of connections below it.
    EXPECT_EQ(server->verzoeken().size(), 1);
    EXPECT_EQ(server->verbindingen(), 1);
    const QStringList trace = readLines(FileNames::UploadStatusLog);
    EXPECT_EQ(trace.mid(trace.size() - 3), QStringList({"POST Failed !", "StatusCode   = 404",
                                                        "ReasonPhrase = De server verbrak de verbinding zonder te "
                                                        "antwoorden."}));
}

// An answer that sends the client on to another path of the same server.
QByteArray omleiding(int status, const QString &host)
{
    const QByteArray body = "Elders\r\n";
    // The Content-Length is taken from the body, 8 bytes here, so the client sees a complete
    // answer and has no reason to wait or to report a broken one.
    return "HTTP/1.1 " + QByteArray::number(status) + " Elders\r\nLocation: https://" + host.toLatin1() +
           "/elders\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// A redirect is answered, not followed: the request goes out once and the
// code is shown. Qt Network tries to send the body again for 307 and 308,
// which the one-shot body refuses; that is no lost connection.
TEST_F(UitslagUploadTest, ARedirectIsShownWithItsCodeAndNotFollowed)
{
    for (const int status : {302, 307, 308}) {
        SCOPED_TRACE(status);
        // The server keeps the requests of earlier rounds, so only the growth tells how often this
        // round posted.
        const qsizetype eerder = server->verzoeken().size();
        // The second argument is how many bytes go out at once; with the full size nothing is left
        // to send slowly.
        server->rauw(omleiding(status, server->host()), omleiding(status, server->host()).size());
        msg.expect(QString("Uploaden udp-bestand is mislukt!\n\nFout code: %1").arg(status));
        upload();
        msg.verify();
        EXPECT_EQ(msg.shown().last().title, "Upload fout");
        EXPECT_EQ(msg.shown().last().text, QString("Uploaden udp-bestand is mislukt!\n\nFout code: %1").arg(status));
        EXPECT_EQ(server->verzoeken().size(), eerder + 1);
        EXPECT_EQ(server->verzoeken().last().regel, "POST /UplKR/upl_UDP_kr.php HTTP/1.1");
        // The form with single spaces is that of an answered post. A failed one would write "POST
        // Failed !" and pad the equals sign.
        EXPECT_TRUE(readLines(FileNames::UploadStatusLog).contains(QString("StatusCode = %1").arg(status)));
    }
    // One connection for each of the three codes; following a redirect or sending again could add
    // more.
    EXPECT_EQ(server->verbindingen(), 3);
}

// An answer that is not whole within the time limit, or never whole, is no
// success, also when its status line came and its body says done.
TEST_F(UitslagUploadTest, AnAnswerNotWholeInTimeIsNoSuccess)
{
    // 20 bytes with its line end, exactly the Content-Length in kop. teLang promises 99, so 79
    // bytes never come.
    const QByteArray body = "Uploaden voltooid.\r\n";
    const QByteArray kop = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 20\r\n\r\n";
    const QByteArray teLang = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 99\r\n\r\n";
    const QString teLaat = "ReasonPhrase = De server heeft niet op tijd volledig geantwoord.";
    const struct
    {
        const char *naam;
        QByteArray antwoord;
        // The bytes sent at once; the rest follows one at a time, with tussenpoos milliseconds
        // between them.
        qsizetype direct;
        int tussenpoos;
        // Empty where the wording of the reason is not checked.
        QString reden;
    } gevallen[] = {
        {"one byte every half second", kop + body, 0, 500, teLaat},
        {"the head at once, then one byte every half second", kop + body, kop.size(), 500, teLaat},
        {"the answer breaks off", teLang + body, teLang.size() + body.size(), 0, ""},
    };
    // The limit has to cover the whole answer. With a byte every 500 ms there is never a silence
    // of 2000 ms, so a limit that started again at each byte would let the slow answers through.
    poster.setTijdslimiet(2000);
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        server->rauw(g.antwoord, g.direct, g.tussenpoos);
        msg.expect("Uploaden udp-bestand is mislukt!\n\nFoutcode: 404\n\nControleer uw internetverbinding");
        QElapsedTimer klok;
        klok.start();
        upload();
        // Far below the 10 s and more that the whole answer takes.
        EXPECT_LT(klok.elapsed(), 6000);
        msg.verify();
        const QStringList trace = readLines(FileNames::UploadStatusLog);
        EXPECT_EQ(trace.mid(trace.size() - 3, 2), QStringList({"POST Failed !", "StatusCode   = 404"}));
        if (!g.reden.isEmpty()) {
            EXPECT_EQ(trace.last(), g.reden);
        }
    }
}

// The body goes out as a stream: one larger than the network layer's writes
// arrives whole as well.
TEST_F(UitslagUploadTest, ALargePackageArrivesWhole)
{
    // The 7 extra bytes keep the size from being a whole number of blocks, so the last piece is a
    // partial one.
    QByteArray groot(3 * 1024 * 1024 + 7, '\0');
    // The pattern repeats every 251 bytes, a prime that doesn't line up with block sizes that are
    // powers of two. A block that is lost, doubled or swapped therefore changes the bytes.
    for (qsizetype i = 0; i < groot.size(); ++i)
        groot[i] = char(i * 7 % 251);
    QFile pakket(gegevens.pakket);
    ASSERT_TRUE(pakket.open(QIODevice::WriteOnly | QIODevice::Truncate));
    pakket.write(groot);
    // Closed before the upload, otherwise the last bytes could still sit in this object's buffer
    // and the package would be read short.
    pakket.close();
    server->antwoord(200, "OK", "Uploaden voltooid.\r\n");
    msg.expect("Uploaden voltooid.");
    upload();
    ASSERT_EQ(server->verzoeken().size(), 1);
    const TlsServer::Verzoek &v = server->verzoeken()[0];
    EXPECT_EQ(v.header("Content-Length"), QByteArray::number(v.body.size()));
    // Compares the whole package and the end of the body. The text parts before it are left to the
    // test of the exact body.
    EXPECT_TRUE(v.body.endsWith("filename=\"DA125123.zip\"\r\n\r\n" + groot + "\r\n" + Einde));
}

TEST_F(UitslagUploadTest, AStrangersCertificateGetsNoBody)
{
    // The new server replaces the fixture's and has its own address, so the account must be set
    // again. The poster was only given the authority of the other certificate.
    server = std::make_unique<TlsServer>(TestCertificaten::Vreemd());
    zetAccount(server->host());
    // The handshake fails before a request is sent, which counts as no answer from the host.
    msg.expect("Foutcode: 404");
    upload();
    EXPECT_TRUE(server->verzoeken().isEmpty());
}

TEST_F(UitslagUploadTest, WhileThePostRunsTheStatusIsZeroAndTheBodyIsTheUsersAlone)
{
    // Not a status the poster should report, so the test also fails when the callback never ran.
    int tijdensVerzoek = -1;
    QFile::Permissions rechten;
    // The body file exists only while the upload runs, so its permissions have to be read from
    // within the request. The callback writes to locals of this test, which outlive the upload.
    server->bijVerzoek([&]() {
        tijdensVerzoek = poster.StatusCode();
        rechten = QFile::permissions(FileNames::TstUdpBestand);
    });
    server->antwoord(200, "OK", "Uploaden voltooid\r\n");
    msg.allowAll();
    upload();
    EXPECT_EQ(tijdensVerzoek, 0);
    EXPECT_EQ(rechten & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    // Guards the check above it, which empty permissions from a file that isn't there would pass
    // as well.
    EXPECT_TRUE(rechten & QFile::ReadOwner);
    EXPECT_EQ(poster.StatusCode(), 200);
}

TEST_F(UitslagUploadTest, AnOldBodyThatCannotBeRemovedStopsTheUploadWithItsWarningOnly)
{
    // Puts a folder with a subfolder where the body file belongs. Removing it as a file fails, and
    // so does removing it as an empty folder.
    QDir().mkpath(FileNames::TstUdpBestand + "/vast");
    msg.expect("Het tijdelijke bestand \"TstUdpBestand\" kon niet worden verwijderd!\nSluit Korvel af, verwijder het "
               "bestand handmatig uit de Korvel-map en probeer het opnieuw.");
    upload();
    EXPECT_EQ(msg.shown().size(), 1);
    EXPECT_EQ(msg.shown()[0].title, "Waarschuwing!");
    EXPECT_TRUE(server->verzoeken().isEmpty());
    // Without a trace file it is clear that the upload stopped before the post and did not merely
    // fail in it.
    EXPECT_FALSE(QFile::exists(FileNames::UploadStatusLog));
}

TEST_F(UitslagUploadTest, NothingIsSentWithoutAccountOrWithALineEndInAField)
{
    QSettings("Tordel", "Korvel").remove("UploadHost");
    msg.expect("Er is geen uploadadres of account ingesteld");
    upload();
    msg.verify();
    // Puts the host back, so that the next attempt lacks nothing but the secrets file.
    zetAccount(server->host());
    QFile::remove(UploadAccount::Geheimbestand());
    msg.expect("Er is geen uploadadres of account ingesteld");
    upload();
    msg.verify();

    zetAccount(server->host());
    // Pointers, so the loop changes the very fields that upload() sends. Index 1 is the second
    // address, hence EmailReply2 in the message. Each field is restored after its round, or the
    // next round would be stopped by the wrong one.
    for (QString *veld : {&gegevens.verenigingsnaam, &gegevens.reply[1]}) {
        const QString was = *veld;
        *veld += "\r\nExtra: x";
        msg.expect(veld == &gegevens.reply[1] ? "Het veld EmailReply2 mag geen regelovergang bevatten."
                                              : "Het veld Verenigingsnaam mag geen regelovergang bevatten.");
        upload();
        msg.verify();
        *veld = was;
    }
    // Covers the four attempts together: two without a complete account and two with a line end.
    EXPECT_TRUE(server->verzoeken().isEmpty());
}

// ----- the loft-list upload ------------------------------------------------------------------

struct HoklijstUploadTest : UploadTest
{
    void SetUp() override
    {
        UploadTest::SetUp();
        // The upload reads this table, so it has to exist and be open before a test adds a ring.
        dm->tbHoklijsten.create();
        dm->tbHoklijsten.open();
    }

    // Stores one ring. Fields that are not in meer stay unset, which is how the tests get empty
    // columns.
    void ring(const QString &vernr, const QString &lidnr, const QString &jaar, const QString &nummer,
              const QList<std::pair<const char *, QVariant>> &meer = {})
    {
        Table &t = dm->tbHoklijsten;
        t.insert();
        t.setValue("Vernr", vernr);
        t.setValue("Lidnr", lidnr);
        t.setValue("RingJaar", jaar);
        t.setValue("RingNummer", nummer);
        for (const auto &[veld, waarde] : meer)
            t.setValue(veld, waarde);
        t.post();
    }

    void upload()
    {
        HoklijstUpload upload(msg, poster);
        Probeer(msg, [&] { upload.UploadHoklijsten(dm->tbHoklijsten, UploadAccount::Lees()); });
    }
};

TEST_F(HoklijstUploadTest, EveryCompleteRingOfEveryMemberIsOneLine)
{
    // Becomes "123420211234567|1234|12340056|NL|2021|1234567|M|Blauw||J|2021-05-03": the key joins
    // club, full year and ring number, the member is club plus number, the colour is cut to five
    // characters and the date is turned round.
    ring("1234", "0056", "21", "1234567",
         {{"Land", "NL"},
          {"Geslacht", "M"},
          {"Kleur", "Blauw gekrast"},
          {"Geent", true},
          {"Entdatum_DD", "03"},
          {"Entdatum_MM", "05"},
          {"Entdatum_JJJJ", "2021"}});
    // The colour is cut to "Rood|" and then cleaned to "Rood:". Geent without a date gives J and
    // an empty last column, and the RingVoorloop value does not appear in the line.
    ring("1234", "0056", "22", "0000077", {{"RingVoorloop", "ABC"}, {"Kleur", "Rood|wit"}, {"Geent", true}});
    // Without a year the ring is not complete, so it gets no line: four rings are stored and three
    // are sent.
    ring("1234", "0056", "", "0000099");
    // Shows that cutting comes before cleaning: "<grij" is five characters and becomes "&lt;grij".
    // The other way round the escape itself would be cut.
    ring("5678", "0001", "23", "7654321", {{"Kleur", "<grijs>"}, {"Geslacht", "V"}});
    // The window's view of one member stays as it was.
    dm->tbHoklijsten.setFilter({{"Vernr", FilterCondition::Op::Equal, "5678"}});
    dm->tbHoklijsten.first();

    server->antwoord(200, "OK", "ok\r\n");
    msg.expect("Uploaden voltooid");
    upload();
    ASSERT_EQ(server->verzoeken().size(), 1);
    const TlsServer::Verzoek &v = server->verzoeken()[0];
    EXPECT_EQ(v.regel, "POST /UplKR/uplhoklyst.php HTTP/1.1");
    EXPECT_EQ(v.header("Authorization"), basic());
    EXPECT_EQ(v.body,
              tekstdeel("Versie", "2017") + tekstdeel("Extra", "HokTokenXyz") +
                  tekstdeel("Hoklijst", "123420211234567|1234|12340056|NL|2021|1234567|M|Blauw||J|2021-05-03\r\n"
                                        "123420220000077|1234|12340056||2022|0000077||Rood:||J|\r\n"
                                        "567820237654321|5678|56780001||2023|7654321|V|&lt;grij|||\r\n") +
                  Einde);
    EXPECT_EQ(dm->tbHoklijsten.str("Vernr"), "5678");
    EXPECT_EQ(dm->tbHoklijsten.recordCount(), 1);
    // "ok" is not the marker of the results upload. For the loft list, status 200 with this stored
    // answer is enough.
    EXPECT_EQ(readLines(FileNames::HokUploadAntwoord), QStringList({"ok"}));
    EXPECT_FALSE(QFile::exists(FileNames::HokUploadBestand));
    EXPECT_EQ(bestandenMet(Wachtwoord.toUtf8()), QStringList());

    // An empty register still sends its three fields.
    dm->tbHoklijsten.clearFilter();
    dm->tbHoklijsten.emptyTable();
    msg.expect("Uploaden voltooid");
    // The server still gives the answer set earlier, so an empty list also ends as done.
    upload();
    EXPECT_EQ(server->verzoeken().last().body,
              tekstdeel("Versie", "2017") + tekstdeel("Extra", "HokTokenXyz") + tekstdeel("Hoklijst", "") + Einde);
}

TEST_F(HoklijstUploadTest, ARedirectIsShownWithItsCodeAndNotFollowed)
{
    ring("1234", "0056", "21", "1234567");
    for (const int status : {302, 307, 308}) {
        SCOPED_TRACE(status);
        const qsizetype eerder = server->verzoeken().size();
        server->rauw(omleiding(status, server->host()), omleiding(status, server->host()).size());
        // A failed loft-list upload shows two boxes: first the cause, then the general message
        // that it did not succeed.
        msg.expect(QString("Uploaden hoklijsten is mislukt!\n\nFout code: %1").arg(status)).expect("Uploaden niet gelukt!");
        upload();
        msg.verify();
        // Guards the index size() - 2 below.
        ASSERT_GE(msg.shown().size(), 2);
        EXPECT_EQ(msg.shown()[msg.shown().size() - 2].title, "Upload fout");
        EXPECT_EQ(msg.shown().last().text, "Uploaden niet gelukt!");
        EXPECT_EQ(server->verzoeken().size(), eerder + 1);
        EXPECT_EQ(server->verzoeken().last().regel, "POST /UplKR/uplhoklyst.php HTTP/1.1");
    }
    EXPECT_EQ(server->verbindingen(), 3);
}

TEST_F(HoklijstUploadTest, AFailedUploadIsNeverCalledDone)
{
    // The rows run in order on one server and one poster, and a row may rely on what the row
    // before it has set.
    const struct
    {
        const char *naam;
        std::function<void()> stel;
        QStringList meldingen;
    } gevallen[] = {
        {"no connection",
         [this]() { zetAccount(QString("127.0.0.1:%1").arg(geslotenPoort())); },
         {"Uploaden hoklijsten is mislukt!\n\nFoutcode: 404\n\nControleer uw internetverbinding",
          "Uploaden niet gelukt!"}},
        {"a server error",
         [this]() {
             // Undoes the closed port of the first row; the third row needs this address too.
             zetAccount(server->host());
             server->antwoord(503, "Bezet", "");
         },
         {"Uploaden hoklijsten is mislukt!\n\nFout code: 503", "Uploaden niet gelukt!"}},
        // An answer file that turns up while the request runs is not this
        // request's answer: it is removed and the answer is not stored.
        {"a left-over answer file",
         [this]() {
             server->antwoord(200, "OK", "ok");
             // Runs while the request is under way, so the file appears after any clearing done
             // before the post. The upload must then report failure although the server answered
             // 200.
             server->bijVerzoek([]() { writeLines(FileNames::HokUploadLog, {"oud"}); });
         },
         {"Uploaden niet gelukt!\n\nControleer de internetverbinding", "Uploaden niet gelukt!"}},
    };
    for (const auto &g : gevallen) {
        SCOPED_TRACE(g.naam);
        g.stel();
        for (const QString &m : g.meldingen)
            msg.expect(m);
        upload();
        msg.verify();
        EXPECT_EQ(msg.shown().last().text, "Uploaden niet gelukt!");
    }
    // The answer that turned up was never taken for this one's.
    EXPECT_FALSE(QFile::exists(FileNames::HokUploadLog));
    EXPECT_FALSE(QFile::exists(FileNames::HokUploadAntwoord));
}

} // namespace
