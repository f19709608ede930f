/*
 * Keeps an ordered list of show/read pairs, one per draft field, and runs every show or every read
 * over a ListingDraft. The typed helpers build both halves of a pair from one control and one
 * member pointer.
 */
#include "ui/editor/DraftBindings.h"

#include "ui/editor/EditorControls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

void DraftBindings::add(Show show, Read read)
{
    m_bindings.push_back({std::move(show), std::move(read)});
}

void DraftBindings::text(QLineEdit *edit, QString ListingDraft::*field)
{
    // Both lambdas hold the raw control pointer, so the control must outlive any later show or
    // read.
    add([edit, field](const ListingDraft &d) { edit->setText(d.*field); },
        [edit, field](ListingDraft &d) { d.*field = edit->text(); });
}

void DraftBindings::checked(QAbstractButton *button, bool ListingDraft::*field)
{
    add([button, field](const ListingDraft &d) { button->setChecked(d.*field); },
        [button, field](ListingDraft &d) { d.*field = button->isChecked(); });
}

void DraftBindings::position(QComboBox *list, int ListingDraft::*field)
{
    // Showing goes through choosePosition, so a stored position past the list's end chooses
    // nothing, and reading back then stores -1.
    add([list, field](const ListingDraft &d) { EditorControls::choosePosition(list, d.*field); },
        [list, field](ListingDraft &d) { d.*field = list->currentIndex(); });
}

void DraftBindings::show(const ListingDraft &draft) const
{
    for (const Binding &binding : m_bindings)
        binding.show(draft);
}

void DraftBindings::read(ListingDraft &draft) const
{
    for (const Binding &binding : m_bindings)
        binding.read(draft);
}
