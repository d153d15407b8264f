#pragma once
// Which build of a driver a connection needs: 32-bit drivers run only where the platform can run
// drivers of the other bitness (Protocol::CanRunOtherBitnessDrivers); this program is 64-bit.

enum DriverBitness : int { DB_32BIT = 0, DB_64BIT = 1 };
