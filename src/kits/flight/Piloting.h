#pragma once
// What the AI pilot and the player's bot share: steering commands towards a point, and the
// search for other aircraft.
#include "platform/Flight.h"

namespace rw::flight {

struct Steer {
  float pitch = 0, roll = 0, yaw = 0;
};

// Commands that turn the aircraft towards a world point: bank into the turn and pull.
Steer SteerTowards(const Transform& t, Vec3 aimPoint);
// Degrees between the nose and the direction to a point.
float AngleOffNose(const Transform& t, Vec3 point);
// The nearest live aircraft other than self within range and within cone degrees of the nose
// (180: any direction); nullptr when there is none.
AircraftHealth* NearestAircraft(const GameObject& self, float range, float cone);
// The aircraft an object belongs to (its own or an ancestor's damage keeper), or nullptr.
AircraftHealth* AircraftOf(GameObject* object);
// Whether guns aimed at a lead point would hit: within a cone that widens up close, so that a
// wingspan-sized target counts at any range.
bool InGunSights(const Transform& t, Vec3 leadPoint, float cone);
// Where shots of this speed meet a target that keeps turning as it turns now (its body's spin
// carried forward), so a target in a steady turn is led round its circle.
Vec3 TurningLead(Vec3 shooter, const GameObject& target, float shotSpeed);
// Height of the active terrain under a point, or a very low value without one.
float GroundHeight(Vec3 p);
// The velocity of an object: its Aircraft's, else its Rigidbody's, else zero.
Vec3 VelocityOf(const GameObject& object);

}  // namespace rw::flight
