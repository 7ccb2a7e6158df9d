#pragma once

#include "ParameterImage.h"

#include <cstdint>
#include <span>

// How the processor changes its settings image on a parameter command. The
// channel layout is written out here again rather than taken from the
// editor's tables, so that a wrong offset on either side shows in the tests.
namespace fakeproc {

// Applies one parameter command whose payload is at least as long as its
// layout. A channel, band or side the command does not fit changes nothing.
// Returns false for a code that is not a parameter command.
bool ApplyParameter(ImageBytes& image, std::uint8_t code, std::span<const std::uint8_t> payload);

// Channel copy: everything but the name, routing word and link word, plus the
// mute bit, the EQ-bypass bit and the PEQ bypass word. Both channels must be
// on the side of the source.
void CopyChannel(ImageBytes& image, int source, int destination);

}  // namespace fakeproc
