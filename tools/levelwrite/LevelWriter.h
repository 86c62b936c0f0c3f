#pragma once
// Writes level files (map files, sector files and isometric sets) from a
// compact description, one element a line ('#' starts a comment):
//
//   map PATH [cols C] [rows R] [available N] [duplicates] [deadends] [matchall]
//   sector PATH WIDTH HEIGHT          a candidate of the last map, and its file
//   exit DIR ID AT LENGTH             an exit of the last sector on side DIR
//                                     (N, S, E, W), centred at AT along that
//                                     edge and straddling it; ID "-" is unnamed
//   layer ID                          a new layer of the last sector
//   sprite PATH X Y [PX PY]           a "Sprite" object (pivot PX, PY)
//   fill PATH X0 Y0 X1 Y1 DX DY       sprites every DX, DY across the box
//                                     (the fills of one layer share a step)
//   apron MX MY                       the layer's fills carried on past the
//                                     sector's closed sides, MX across and MY
//                                     up and down: each new tile repeats the
//                                     nearest edge tile, so the ground covers
//                                     what the camera shows beyond the walls
//   iso PATH X Y [PX PY]              an "IsoObject"
//   light NAME X Y                    a "LightObject" playing game/effects/NAME
//   entity TYPE X Y SHAPE [KEY=VALUE ...]
//                                     SHAPE: box W H, obb W H, circle R or none;
//                                     the pairs become its data fields
//   isoset PATH PICTURE SHADOW SX SY  an isometric set (SHADOW "-" for none)
//   tile X Y W H DEPTH                a tile of the last set
//
// Before anything is written every exit is checked: one that no sector of
// its map can ever meet (same name, opposite side, overlapping once the
// sectors stand side by side) is refused, since the generator could never
// place a neighbour there.
#include <map>
#include <string>
#include <vector>

namespace LevelWrite {

// Path relative to the output folder -> file bytes.
typedef std::map<std::string, std::vector<unsigned char>> Files;

// False with a message naming the line on any error or refused exit.
bool Build(const std::string& description, Files& files, std::string& error);
bool WriteFiles(const Files& files, const std::string& outputDir, std::string& error);

} // namespace LevelWrite
