/*
 * Shows the exchange window with its timer firing at once. It waits up to 30 s for runFinished and
 * up to 20 s for the shared picture pool to go idle, then closes the window.
 */
#include "tests/ui/main/ExchangeWindowRun.h"

#include "exchange/PictureDownloadPool.h"
#include "ui/exchange/TForm5.h"

#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

void runExchangeWindowAndClose(TForm5 &window)
{
    window.Timer1->setInterval(0);
    QSignalSpy finished(&window, &TForm5::runFinished);
    window.show();
    ASSERT_TRUE(finished.wait(30000));
    ASSERT_TRUE(PictureDownloadPool::shared()->waitForIdle(20000));
    window.close();
}
