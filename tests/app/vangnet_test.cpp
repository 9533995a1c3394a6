// The program's last net, with the program's own application object: an
// exception that an event handler lets through is told in the error box and
// the event loop goes on.
#include "app/ui/korvelapplicatie.h"
#include "base/errors.h"

#include "recordingmessages.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

TEST(Vangnet, AnExceptionOutOfAnEventIsToldAndTheProgramGoesOn)
{
    int argc = 1;
    char naam[] = "vangnet_test";
    char *argv[] = {naam, nullptr};
    KorvelApplicatie app(argc, argv);
    RecordingMessages msg;
    msg.expect("De bewerking is afgebroken door een onverwachte fout:\n\nkapot")
        .expect("Er is niet genoeg geheugen voor deze bewerking.")
        .expect("De bewerking is afgebroken door een onbekende fout.")
        .expect("Tabel Leden.db is in gebruik");
    app.setMessages(msg);
    bool doorgegaan = false;
    QTimer::singleShot(0, &app, []() { throw std::runtime_error("kapot"); });
    QTimer::singleShot(0, &app, []() { throw std::bad_alloc(); });
    QTimer::singleShot(0, &app, []() { throw 42; });
    QTimer::singleShot(0, &app, []() { throw KorvelError(QStringLiteral("Tabel Leden.db is in gebruik")); });
    QTimer::singleShot(0, &app, [&]() {
        doorgegaan = true;
        QCoreApplication::quit();
    });
    EXPECT_EQ(app.exec(), 0);
    EXPECT_TRUE(doorgegaan);
    for (const RecordingMessages::Shown &s : msg.shown()) {
        EXPECT_EQ(s.title, "Fout!");
        EXPECT_EQ(s.kind, MessageService::Kind::Error);
    }
}
