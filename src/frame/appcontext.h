#pragma once

class Hoofd;
class Instellingen;
class Launcher;
class MessageService;
class TDM;

// The shared objects of one run, handed to every dialog and engine that
// needs them: the message service, the data module, the main window's
// program-wide state, the settings and the launcher of outside programs.
struct AppContext
{
    MessageService &msg;
    TDM &dm;
    Hoofd &hoofd;
    Instellingen &instellingen;
    Launcher &launcher;
};
