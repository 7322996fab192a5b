#pragma once

// A real message box that the running test does not expect fails it at once with its caption
// and text, and is closed, so that no test waits for ever on a box that nobody answers. A test
// that shows real boxes on purpose keeps a RealBoxesExpected while they may show.

class QApplication;

class RealBoxesExpected {
public:
    RealBoxesExpected();
    ~RealBoxesExpected();
    RealBoxesExpected(const RealBoxesExpected&) = delete;
    RealBoxesExpected& operator=(const RealBoxesExpected&) = delete;
};

// Watches every window of the application from now on.
void FailOnUnexpectedBoxes(QApplication& app);
