#pragma once

#include "base/bestandskiezer.h"

class Hoofd;
class Instellingen;
class Launcher;
class MessageService;
class TDM;

// The shared objects of one run, handed to every dialog and engine that
// needs them: the message service, the data module, the main window's
// program-wide state, the settings, the launcher of outside programs and
// the file dialogs. The context is made in the program folder, which the
// file dialogs take as theirs.
struct AppContext
{
    MessageService &msg;
    TDM &dm;
    Hoofd &hoofd;
    Instellingen &instellingen;
    Launcher &launcher;
    Bestandskiezer bestanden{};
};
