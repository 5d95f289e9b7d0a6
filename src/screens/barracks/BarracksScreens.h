#pragma once

/// The barracks window and its rows.
void registerBarracksScreens();
