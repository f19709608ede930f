#pragma once

#include "ui/editor/ListingPage.h"

class DescriptionEditor;

// "Beschreibung": the description editor with its sub-pages "Editor" and "HTML".
class DescriptionEditorPage : public ListingPage {
    Q_OBJECT
public:
    DescriptionEditorPage(ListingEditor &editor, const QString &programDir, QWidget *parent = nullptr);

    DescriptionEditor *descriptionEditor() const { return Description; }
    // The auction-house layout of the multi-user mode leaves the description to the master.
    bool editable() const;
    void setEditable(bool editable);
    // Hands the description between memo and editing view; entering tells whether this
    // page is the one now in front.
    bool sync(bool entering);

private:
    DescriptionEditor *Description = nullptr;
};
