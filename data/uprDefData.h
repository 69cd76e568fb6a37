#pragma once
// Named built-in defaults of a task.

namespace DefData {
constexpr double RoLiq = 7000;
constexpr double LambdaLiq = 255;
constexpr double CLiq = 691;
constexpr double RoSol = 7700;
constexpr double LambdaSol = 60;
constexpr double CSol = 519;
constexpr unsigned char FixCMush = 0;
constexpr double CMush = 7200;
constexpr double Lc = 272000;
constexpr double MouldWall = 15;          // mm
constexpr double MouldWaterFlow = 400;    // m3/h
constexpr double MouldWaterT = 25;        // degrees C
constexpr double MouldWaterRo = 1000;     // kg/m3
constexpr double MouldWaterC = 4187;      // J/(kg K)
constexpr double MouldSecLength[2] = {0.2, 0.45};  // m
constexpr double MouldSecHTC[2] = {1890, 1420};    // W/(m2 K)
constexpr double AirHTC = 190;            // W/(m2 K)
}  // namespace DefData
