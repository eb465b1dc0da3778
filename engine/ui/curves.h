#pragma once
// Easing curves: functions from [0, 1] to [0, 1].

namespace engine {

using Curve = double (*)(double);

namespace curves {
double linear(double t);
double easeIn(double t);
double easeOut(double t);
double easeInOut(double t);
double easeOutCubic(double t);
double easeInCubic(double t);
double easeInOutCubic(double t);
double fastOutSlowIn(double t);
double decelerate(double t);
}  // namespace curves

}  // namespace engine
