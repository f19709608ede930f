/*
 * An editor page holding one DescriptionEditor, bound to the draft's description text; its
 * editable state is the enabled state of the editor's PageControl2.
 */
#include "ui/editor/DescriptionEditorPage.h"

#include "ui/editor/EditorControls.h"
#include "ui/editor/description/DescriptionEditor.h"

#include <QTabWidget>
#include <QVBoxLayout>

DescriptionEditorPage::DescriptionEditorPage(ListingEditor &editor, const QString &programDir, QWidget *parent)
    : ListingPage(editor, parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
    auto *layout = new QVBoxLayout(this);
    Description = EditorControls::named(new DescriptionEditor(programDir), "Description");
    layout->addWidget(Description);
    bindings().add([this](const ListingDraft &d) { Description->loadDescription(d.description); },
        [this](ListingDraft &d) { d.description = Description->description(); });
}

bool DescriptionEditorPage::editable() const
{
    return Description->PageControl2->isEnabled();
}

void DescriptionEditorPage::setEditable(bool editable)
{
    Description->PageControl2->setEnabled(editable);
}

// The entering flag is passed to SyncDescription unchanged and its result returned.
bool DescriptionEditorPage::sync(bool entering)
{
    return Description->SyncDescription(entering);
}
