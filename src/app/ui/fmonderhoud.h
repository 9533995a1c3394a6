#pragma once

#include "frame/appcontext.h"

class TfmHoofd;
class TfmInstellingen;

// Hangs the settings dialog and the maintenance of the data folder (backup,
// restore, re-index, season closing) on the main window's commands, with the
// closing and reopening of the tables around them. The dialogs are made once
// and kept as children of the window, so the season closing keeps its
// choices.
void VerbindOnderhoud(TfmHoofd &venster, AppContext &context);

// The settings dialog of the window, made on first use and kept.
TfmInstellingen &fmInstellingen(TfmHoofd &venster, AppContext &context);
