#pragma once

#include "ui/editor/DraftBindings.h"

#include <QWidget>

class ListingEditor;

// One page of the listing editor: it owns its controls and shows its part of a draft
// and reads it back through its bindings. The editor's rules come from the
// ListingEditor of the auction house open now, which the window may exchange.
class ListingPage : public QWidget {
    Q_OBJECT
public:
    explicit ListingPage(ListingEditor &editor, QWidget *parent = nullptr);

    void setEditor(ListingEditor &editor) { m_editor = &editor; }
    void showDraft(const ListingDraft &draft) const { m_bindings.show(draft); }
    void readDraft(ListingDraft &draft) const { m_bindings.read(draft); }

protected:
    ListingEditor &editor() const { return *m_editor; }
    DraftBindings &bindings() { return m_bindings; }

    ListingEditor *m_editor;

private:
    DraftBindings m_bindings;
};
