#pragma once

/// Gives the client its tutorial controller, and installs the `TutorialHooks` port.
void registerTutorial();
