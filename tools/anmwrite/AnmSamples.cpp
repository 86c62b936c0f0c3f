/*
 * Holds three descriptions as static text and hands them out, named in a list or, for the rig, on
 * its own. Nothing is parsed here, so a mistake in a text shows up only once it goes through
 * ParseDescription. The texts follow that parser's rules: a # cuts off the rest of a line, and
 * each block needs its end.
 */
#include "AnmSamples.h"

namespace AnmWrite {

namespace {

// The arm layer's rest position agrees with its bone: the offset 0.4 0.1, turned by the hip's 30
// degrees and added to 0.5 0.25, gives about 0.796 0.537, written as 0.8 0.54. A change to the
// first keys of these bones calls for new numbers there.
const char ASYMMETRIC_RIG[] = R"(# Canvas 200 x 150: one canvas unit is 75 pixels.
canvas 200 150
fps 30
frames 30

layer                       # 0: the skeleton, no image of its own
  bone                      # 0: hip, turned 30 degrees
    translate 1 linear 0.5 0.25
    rotate 1 linear 30deg
    rotate 30 linear 45deg
  end
  bone 0                    # 1: arm, -50 degrees on the hip
    translate 1 linear 0.4 0.1
    rotate 1 linear -50deg
  end
  bone                      # 2: leg root, no rotation
    translate 1 linear -0.3 -0.2
    translate 15 hold -0.25 -0.2
    translate 30 linear -0.3 -0.2
  end
  layer                     # torso follows the hip; rests where the hip rests
    parent 0
    image torso.png
    origin 0.1 -0.05
    translate 1 linear 0.5 0.25
  end
  layer                     # arm follows the arm bone
    parent 1
    image arm.png
    origin -0.02 0.03
    translate 1 linear 0.8 0.54
  end
  layer                     # leg follows the leg bone, mirrored from frame 20
    parent 2
    image leg.png
    translate 1 linear -0.3 -0.35
    flip 1 0
    flip 20 1
  end
  switch                    # hand: its members follow the arm bone
    parent 1
    skeleton 0                # the bone list its members' index names
    layer
      parent 2
      image hand_open.png
      translate 1 linear 0.7 0.35
    end
    layer
      image hand_fist.png
      translate 1 linear 0.7 0.35
    end
    show 1 0
    show 16 1
  end
  order 1 0 1 2 3
  order 10 2 0 1 3
end

layer                       # 1: borrows the skeleton of layer 0
  skeleton 0
  layer
    parent 2
    image tail_down.png
    translate 1 linear -0.45 -0.2
    translate 30 linear -0.5 -0.15
    scale 1 1 1
    scale 30 1.5 0.75
  end
end

layer                       # 2: additive glow that turns and scales
  additive 1
  image glow.png
  translate 1 linear -0.4 0.3
  rotate 1 linear 0
  rotate 30 linear -90deg
  scale 1 2 2
end

marker idle 1 15
marker walk 16 30
marker all 1 30
)";

// A raw literal, so \xC3\xA9 reaches the parser as typed and is decoded there. In "translate 48
// 200 -1 3" the 200 is the interpolation code. The switch has two members, yet show takes -1 and
// 7, since the parser checks only the 32-bit range.
const char EVERY_RECORD[] = R"(canvas 480 640
fps 24
frames 48
layer 1
  image body.png
  additive 2
  origin 0.25 -0.5
  translate 1 linear 0 0
  translate 24 hold 1 2
  translate 48 200 -1 3
  rotate 1 1 0.5
  scale 6 1 0.5
  flip 1 1
  flip 12 2
  bone
    scale 3 2 2
  end
  bone 0
    translate 2 linear 0.125 0
  end
  layer 4
    parent 1
    image arm.png
  end
  switch
    parent 0
    layer 5
      image a.png
    end
    layer
      image b.png
    end
    show 1 1
    show 2 -1
    show 3 7
  end
  order 5 1 0
  order 9 0 1
end
marker caf\xC3\xA9 3 9
marker idle 1 48
)";

// An ordinary literal, so \n is a real line break here.
const char EMPTY[] = "canvas 800 600\nfps 30\nframes 0\n";

} // namespace

const std::vector<Sample>& Samples()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const std::vector<Sample> samples = {
        {"empty", EMPTY},
        {"asymmetric_rig", ASYMMETRIC_RIG},
        {"every_record", EVERY_RECORD},
    };
    return samples;
}

const char* AsymmetricRig()
{
    return ASYMMETRIC_RIG;
}

} // namespace AnmWrite
