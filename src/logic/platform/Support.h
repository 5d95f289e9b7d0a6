#pragma once

/// Opens the pages of the help desk, which the Java side shows.
class Support {
public:
    void showFaq();
    void showRequestsList();
    void createRequest();
};
