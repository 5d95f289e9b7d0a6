#pragma once

#include <cstdint>
#include <functional>
#include <string>

class AlertBox;

/// The question whether to stop a building's work, which asks only while the work is under way. Its end comes from
/// the server a little after the work's time is up, later still on a slow connection; by then the question would ask
/// about nothing, and its Yes would stop nothing and give nothing back.
namespace workQuestion {

/// What the building's work of that id has left, in milliseconds by the server's clock; 0 once its time is up or once
/// the building has no such work.
int64_t leftMs(int buildingId, const std::string& ftId);

/// Takes the question away, without an answer, once that work's time is up, and then runs `gone`.
void closeWithWork(
    AlertBox& question, int buildingId, const std::string& ftId, const std::function<void()>& gone = [] {});

}  // namespace workQuestion
