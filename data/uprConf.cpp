/*
 * Defines the program-wide changeable settings with the values they start from.
 */
#include "data/uprConf.h"

int32_t AppMode = amStart;
std::string StartDir;
int32_t Diagdz = 1;
int32_t Diagdx = 2;
int32_t CrossCellW = 1;
int32_t CrossCellH = 1;
double OutStep = 0.02;
double RulStep = 1.0;
double TMin = 250;
double TMax = 1550;
