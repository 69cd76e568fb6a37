#pragma once
// The steel of a task.

#include <cstdint>

struct TDataPhys {
    double TLiq;       // liquidus, K
    double TSol;       // solidus, K
    double RoLiq;      // density at the liquidus, kg/m3
    double RoSol;      // density at the solidus, kg/m3
    double LambdaLiq;  // conductivity at the liquidus, W/(m K)
    double LambdaSol;  // conductivity at the solidus, W/(m K)
    double CLiq;       // heat capacity at the liquidus, J/(kg K)
    double CSol;       // heat capacity at the solidus, J/(kg K)
    double Lc;         // latent heat, J/kg
    double CMush;      // fixed two-phase heat capacity, J/(kg K)
    uint8_t FixCMush;  // 1: the two-phase zone takes CMush; 0: its capacity comes from Lc
    double Kdist;      // impurity distribution coefficient
};
