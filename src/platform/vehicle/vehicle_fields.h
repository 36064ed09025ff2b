/*
 * Maps scene-file keys to struct members through template specialisations, one for an enum and
 * three for records. There is no state and no call order: a field of one of these types picks up
 * its table at compile time, wherever this header is included. The key strings are the file
 * format, so renaming a member is harmless to prefabs as long as its string stays, while changing
 * a string breaks the files that use it.
 */
#pragma once
// Scene-file names of a car's description and sounds, so a vehicle's handling lives in its
// prefab:
//   "handling": {"mass": 1400, "engineForce": 6500, "topSpeedForwardKmh": 45, "frictionSlip": 2.6,
//            "drive": "rear", "wheelbase": 2.8, "track": 1.6}
// The names are those of VehicleSpec; wheel positions, when the layout is not a plain
// wheelbase and track, are the controller's own "wheelPositions" field.

#include "platform/scene/field_codec.h"
#include "platform/vehicle/pad_ease.h"
#include "platform/vehicle/vehicle_audio.h"
#include "platform/vehicle/vehicle_spec.h"

namespace qv::scene {

// Must be visible before the first use of these names for the type, since a specialisation
// declared after that point is an error in C++.
template <>
struct EnumNames<vehicle::DriveWheels> {
  // Each pair is the word in the file, then its value. The literals decay to `const char*`, so all
  // pairs have one type and the array works out its own length when one is added.
  static constexpr std::array values{std::pair{"front", vehicle::DriveWheels::front},
                                     std::pair{"rear", vehicle::DriveWheels::rear},
                                     std::pair{"all", vehicle::DriveWheels::all}};
};

template <>
struct RecordFields<vehicle::VehicleSpec> {
  // Members are given as pointers to members, so the table describes the type and holds no
  // particular car's values.
  static void describe(RecordBuilder<vehicle::VehicleSpec>& b) {
    using S = vehicle::VehicleSpec;
    // A new VehicleSpec member can be set from a prefab only once it is listed here. `drive` is an
    // enum and takes its words from the table above.
    b.field("mass", &S::mass)
        .field("chassisSize", &S::chassisSize)
        .field("centerOfMassOffset", &S::centerOfMassOffset)
        .field("wheelbase", &S::wheelbase)
        .field("track", &S::track)
        .field("wheelHeight", &S::wheelHeight)
        .field("wheelRadius", &S::wheelRadius)
        .field("wheelWidth", &S::wheelWidth)
        .field("suspensionStiffness", &S::suspensionStiffness)
        .field("suspensionCompression", &S::suspensionCompression)
        .field("suspensionDamping", &S::suspensionDamping)
        .field("suspensionTravel", &S::suspensionTravel)
        .field("suspensionMaxForce", &S::suspensionMaxForce)
        .field("suspensionRestLength", &S::suspensionRestLength)
        .field("rollInfluence", &S::rollInfluence)
        .field("frictionSlip", &S::frictionSlip)
        .field("engineForce", &S::engineForce)
        .field("brakeForce", &S::brakeForce)
        .field("handbrakeForce", &S::handbrakeForce)
        .field("handbrakeGrip", &S::handbrakeGrip)
        .field("rollingResistance", &S::rollingResistance)
        .field("topSpeedForwardKmh", &S::topSpeedForwardKmh)
        .field("topSpeedReverseKmh", &S::topSpeedReverseKmh)
        .field("boost", &S::boost)
        .field("maxSteerDeg", &S::maxSteerDeg)
        .field("steerAtSpeedDeg", &S::steerAtSpeedDeg)
        .field("steerNarrowingKmh", &S::steerNarrowingKmh)
        .field("steeringSpeedDeg", &S::steeringSpeedDeg)
        .field("drive", &S::drive)
        .field("standstillKmh", &S::standstillKmh)
        .field("parkedAssist", &S::parkedAssist)
        .field("parkedAssistKmh", &S::parkedAssistKmh);
  }
};

template <>
struct RecordFields<vehicle::VehicleSounds> {
  static void describe(RecordBuilder<vehicle::VehicleSounds>& b) {
    using S = vehicle::VehicleSounds;
    // VehicleAudio compares `squealSlip` with a slip cut to 0..1, so 1.2 would keep the tyres
    // silent. It divides by `thumpFullSpeed`, which therefore has to be above zero.
    b.field("engine", &S::engine)
        .field("thump", &S::thump)
        .field("squeal", &S::squeal)
        .field("volume", &S::volume)
        .field("idlePitch", &S::idlePitch)
        .field("topPitch", &S::topPitch)
        .field("squealSlip", &S::squealSlip)
        .field("thumpMinSpeed", &S::thumpMinSpeed)
        .field("thumpFullSpeed", &S::thumpFullSpeed);
  }
};

template <>
struct RecordFields<vehicle::PadEasing> {
  static void describe(RecordBuilder<vehicle::PadEasing>& b) {
    // Both are durations in seconds, kept apart so that a press and a release can ease at
    // different rates.
    b.field("riseSeconds", &vehicle::PadEasing::riseSeconds)
        .field("fallSeconds", &vehicle::PadEasing::fallSeconds);
  }
};

}  // namespace qv::scene
