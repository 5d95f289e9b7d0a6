#pragma once

/// Registers the quest list, the quest window and the city's quest state.
void registerQuest();
