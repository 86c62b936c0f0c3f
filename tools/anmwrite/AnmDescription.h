#pragma once
// The readable description from which anmwrite makes .anm files. One command
// a line; '#' starts a comment; layers and bones open a block that "end"
// closes.
//
//   canvas <width> <height>        authoring canvas in pixels (default 800 600)
//   fps <n>                        frames per second (default 30)
//   frames <n>                     frame count (default 1)
//   layer [<type code>]            opens a layer (type code default 0)
//   switch                         opens a switch layer (type code 5)
//   bone [<parent index>]          opens a bone of the enclosing layer (-1)
//   end                            closes the innermost layer or bone
//   marker <name> <start> <end>    a named frame range (top level)
// In a layer:
//   skeleton <top-level index>     skeleton layer for children (default -1)
//   parent <bone index>            bone the layer follows (default -1)
//   additive <n>                   additive blending when not 0
//   origin <x> <y>                 pivot from the image centre, canvas units
//   image <name>                   image name
//   flip <frame> <value>           1 mirrors
//   order <frame> <index>...       draw order of the children
//   show <frame> <index>           (switch layers) member shown from frame on
// In a layer or a bone:
//   translate <frame> <interp> <x> <y>
//   rotate <frame> <interp> <angle>
//   scale <frame> <sx> <sy>
//
// Interpolation: linear (0), hold (3) or any number 0 to 255. Angles are
// radians, or degrees with the suffix "deg" (90deg). Names may hold any byte
// as \xHH and a backslash as \\.
#include <string>

#include "AnmWriter.h"

namespace AnmWrite {

// False, with the line number and the reason in error, for a description
// that does not parse.
bool ParseDescription(const std::string& text, Animation& animation, std::string& error);

} // namespace AnmWrite
