#pragma once

#include <QString>

// German wording for the operating system's error numbers a seller can act on (a full
// disk, missing rights, a read-only medium); other numbers keep the system's own text.
class SystemErrorText {
public:
    static QString of(int errorNumber);
    // The sentence for a full disk, also used where SQLite reports it in its own words.
    static QString diskFull();
};
