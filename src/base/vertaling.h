#pragma once

// Qt's own texts in Dutch: the buttons of the message boxes ("Ja", "Nee",
// "Annuleren"), the file dialogs, the context menus of the edits. Both
// programs load it right after making their application object.
//
// Loads Qt's Dutch translation from the translations folder of the Qt that
// runs the program into the running application; false when the
// translation is not installed there (the texts then stay English).
bool LaadQtVertaling();
