/*
 * Keeps a pointer to the editor, which setEditor can later replace.
 */
#include "ui/editor/ListingPage.h"

ListingPage::ListingPage(ListingEditor &editor, QWidget *parent) : QWidget(parent), m_editor(&editor)
{
}
