// Control ids of the program's windows; the end-to-end tests find the controls by these.
#pragma once

namespace wrax {

// Named after the controls they identify, in tab order.
enum ControlId : int {
    fraSetup = 101,
    labPrefix,
    txtPrefix,
    labFormat,
    txtFormat,
    cmdFormat,
    imgQuake2,
    txtQuake2,
    cmdQuake2,
    imgQuake3,
    txtQuake3,
    cmdQuake3,
    fraInfo,
    labInstructions,
    cmdReady,
    cmdAbout,
    txtHelp = 201,
};

}  // namespace wrax
