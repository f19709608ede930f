/*
 * Saves a screenshot of the description editor after formatting a sample text through the editor's
 * own controls. The sample is synced into the editing view and a first painted frame is awaited;
 * then paragraphs are selected by script and formatted, and the view's document is polled until
 * the bold, blue and list markup appear. After the selection is cleared, a second paint wait makes
 * sure the grab shows the formatted text and not the plain frame.
 */
#include "tools/screenshots/DescriptionEditorShots.h"

#include "ui/editor/description/DescriptionEditor.h"
#include "ui/editor/description/DescriptionPage.h"
#include "ui/editor/description/EditingView.h"

#include <QComboBox>
#include <QEventLoop>
#include <QImage>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

const QString SampleText = QStringLiteral(
    "<p>Porzellanvase aus den 60er Jahren</p>"
    "<p>Kobaltblau mit handgemaltem Goldrand, aus Privatbesitz.</p>"
    "<p>Höhe 24 cm</p><p>Durchmesser 12 cm</p><p>Keine Macken, keine Risse</p>"
    "<p>Versand gut verpackt als Paket.</p>");

// Runs the events until condition holds, looking now and then; false after the deadline.
bool waitFor(const std::function<bool()> &condition)
{
    // Checked once before any event loop, so a condition that already holds costs no wait.
    if (condition())
        return true;
    QEventLoop loop;
    QTimer look;
    // The look timer runs the check every 10 ms; the single shot ends the loop after 20 s whatever
    // the state.
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    look.start(10);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    // The final check decides the result, so a condition that came true just as the deadline hit
    // still counts.
    return condition();
}

// Selects the paragraphs from first to last (counted from 0) in the editing view.
void selectParagraphs(DescriptionEditor &editor, int first, int last)
{
    // The script sets a range from before the first child of paragraph first to after the last
    // child of paragraph last, and replaces any current selection with it.
    editor.WebBrowser2->descriptionPage()->runOwnScript(
        QStringLiteral("(function() { var p = document.querySelectorAll('p'); var r = document.createRange();"
                       " r.setStartBefore(p[%1].firstChild); r.setEndAfter(p[%2].lastChild);"
                       " var s = window.getSelection(); s.removeAllRanges(); s.addRange(r); })();")
            .arg(first)
            .arg(last));
}

void choose(QComboBox *combo, const QString &text)
{
    // findText gives -1 for text that is not in the list, which leaves the combo with no current
    // item.
    combo->setCurrentIndex(combo->findText(text));
}

bool formatSample(DescriptionEditor &editor)
{
    // Each formatting step acts on whatever is selected in the view, so every selection comes
    // before its step.
    selectParagraphs(editor, 0, 0);
    editor.Image4Click();
    choose(editor.TextSizeCombo, QStringLiteral("5"));
    editor.TextSizeComboChange();
    selectParagraphs(editor, 1, 1);
    choose(editor.TextColorCombo, QStringLiteral("Blau"));
    editor.TextColorComboChange();
    editor.Image6Click();
    selectParagraphs(editor, 2, 4);
    choose(editor.BlockFormatCombo, QStringLiteral("Aufzählung"));
    editor.BlockFormatComboChange();
    // The edits reach the view's document asynchronously, so it is polled until all three marks
    // appear; value_or treats a missing document as empty text.
    return waitFor([&editor] {
        const QString document = editor.viewDocument().value_or(QString());
        return document.contains(QLatin1String("<b>")) && document.contains(QLatin1String("#0000ff"))
            && document.contains(QLatin1String("<ul>"));
    });
}

bool showsText(const QImage &image)
{
    // Samples every third pixel in both directions; any gray level below 100 counts as dark text.
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (qGray(image.pixel(x, y)) < 100)
                return true;
        }
    }
    return false;
}

// The view paints on its own schedule, and a grab right after an edit may still show the
// frame before it: wait for a picture with text that differs from the one before the
// edit, and for it to stay.
bool waitForPaint(QWidget *view, const QImage &before, QImage *painted)
{
    QImage previous;
    return waitFor([&] {
        const QImage current = view->grab().toImage();
        // A frame is settled only when two grabs in a row are equal, differ from before and show
        // dark pixels; previous starts as a null image, so the very first grab never settles.
        const bool settled = current == previous && current != before && showsText(current);
        previous = current;
        if (settled && painted)
            *painted = current;
        return settled;
    });
}

} // namespace

bool DescriptionEditorShots::saveAll(const SaveFunction &save, const QString &programDir)
{
    DescriptionEditor editor(programDir);
    editor.resize(820, 520);
    editor.show();
    editor.Beschreibung->setPlainText(SampleText);
    QImage plain;
    // A null image as before means any painted frame differs from it; plain keeps the unformatted
    // frame for the second wait.
    if (!editor.SyncDescription(true) || !waitForPaint(editor.WebBrowser2, QImage(), &plain) || !formatSample(editor))
        return false;
    // Removes the selection highlight from the shot, then waits for a frame that differs from the
    // plain one.
    editor.WebBrowser2->descriptionPage()->runOwnScript(QStringLiteral("window.getSelection().removeAllRanges();"));
    if (!waitForPaint(editor.WebBrowser2, plain, nullptr))
        return false;
    return save(&editor, QStringLiteral("editor-description"));
}
