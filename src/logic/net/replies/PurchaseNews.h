#pragma once

/// Purchases that the server delivered while the game was down. Their notices come after the next login, before a
/// scene runs to show their toasts, so they wait until one does.
namespace purchaseNews {

bool waiting();
/// Tells each waiting purchase by its toasts, as one that comes while the game runs, and forgets it.
void tellWaiting();

}  // namespace purchaseNews
