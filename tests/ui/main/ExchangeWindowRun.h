#pragma once

class TForm5;

// Shows the exchange window as the seller would and closes it once its run has returned
// and the picture downloads it started are done.
void runExchangeWindowAndClose(TForm5 &window);
