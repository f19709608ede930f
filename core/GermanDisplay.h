#pragma once

// German as the program's display language, whatever the system's locale: the default
// locale for the texts, dates and numbers windows and Qt's own dialogs show, and Qt's
// German texts. Formats that leave the process name their locale themselves.
class GermanDisplay {
public:
    // At the start of every run that shows windows, once the application object exists.
    static void apply();
};
