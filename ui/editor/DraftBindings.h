#pragma once

#include "listing/ListingDraft.h"

#include <functional>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;

// The fields of a listing draft a page shows, one binding per field: the same binding
// puts the field into its control and reads it back, so no field is shown and then
// forgotten. Bindings run in the order they were added.
class DraftBindings {
public:
    using Show = std::function<void(const ListingDraft &)>;
    using Read = std::function<void(ListingDraft &)>;

    void add(Show show, Read read);
    // The text of a field.
    void text(QLineEdit *edit, QString ListingDraft::*field);
    // A yes/no field as the state of a check box or radio button.
    void checked(QAbstractButton *button, bool ListingDraft::*field);
    // A list position; -1, and a position the list does not have, choose nothing.
    void position(QComboBox *list, int ListingDraft::*field);

    void show(const ListingDraft &draft) const;
    void read(ListingDraft &draft) const;

private:
    struct Binding {
        Show show;
        Read read;
    };
    std::vector<Binding> m_bindings;
};
