/*
 * Gives the numeric ids by which the dialog's code reaches its controls and declares the function
 * that supplies the template holding them. Where a value exists for both outputs, the ids come as
 * a pair, AQ0 first and AQ1 second. The two button arrays name the controls that a change between
 * automatic and manual mode enables or disables together.
 */
#pragma once
// Template 104 of the AQ calibration dialog and its control ids.

#include "kit/Template.h"

namespace calibration {

namespace adjust_id {
// Setpoint now driven, AQ0 and AQ1.
constexpr int kSetpoint0 = 1386;
constexpr int kSetpoint1 = 1387;
// Current group (mA).
constexpr int kMaZero0 = 1372, kMaZero1 = 1373;
constexpr int kMaFull0 = 1374, kMaFull1 = 1375;
constexpr int kVerify20mA0 = 1376, kVerify20mA1 = 1377;
constexpr int kVerify10mA0 = 1148, kVerify10mA1 = 1149;
constexpr int kVerify0mA0 = 1150, kVerify0mA1 = 1151;
// Voltage group (V).
constexpr int kVZero0 = 1181, kVZero1 = 1182;
constexpr int kVFull0 = 1183, kVFull1 = 1184;
constexpr int kVerify10V0 = 1187, kVerify10V1 = 1188;
constexpr int kVerify5V0 = 1189, kVerify5V1 = 1190;
// Switched-output group (V).
constexpr int kDqHigh0 = 1200, kDqHigh1 = 1201;
constexpr int kDqLow0 = 1202, kDqLow1 = 1203;

constexpr int kInformation = 1383;
constexpr int kVoltageAddress = 1384;  // vip
constexpr int kCurrentAddress = 1382;  // mip
constexpr int kAq0Type = 1385;
constexpr int kAq1Type = 1363;
constexpr int kAutoRadio = 1364;
constexpr int kManualRadio = 1365;

// Type buttons.
constexpr int kSetCurrent = 1381;
constexpr int kSetVoltage = 1191;
constexpr int kSetSwitched = 1204;
// Automatic buttons.
constexpr int kAutoCalibrateMa = 1362;
constexpr int kAutoVerifyMa = 1380;
constexpr int kAutoCalibrateV = 1192;
constexpr int kAutoVerifyV = 1196;
constexpr int kAutoVerifyDq = 1207;
// Manual buttons.
constexpr int kMaCalibrateFull = 1366;
constexpr int kMaCalibrateZero = 1367;
constexpr int kMaWriteZeroFull = 1368;
constexpr int kMaVerify20 = 1369;
constexpr int kMaVerify10 = 1370;
constexpr int kMaVerify0 = 1371;
constexpr int kVCalibrateFull = 1193;
constexpr int kVCalibrateZero = 1194;
constexpr int kVWriteZeroFull = 1195;
constexpr int kVVerify10 = 1199;
constexpr int kVVerify5 = 1208;
constexpr int kDqVerifyHigh = 1205;
constexpr int kDqVerifyLow = 1206;
}  // namespace adjust_id

// RefreshButtons enables these when autoMode_ is 1 and disables them otherwise. The type buttons
// and the two radios are in neither array, so a mode change leaves them alone.
inline constexpr int kAutomaticButtons[] = {adjust_id::kAutoCalibrateMa, adjust_id::kAutoVerifyMa,
                                            adjust_id::kAutoCalibrateV, adjust_id::kAutoVerifyV,
                                            adjust_id::kAutoVerifyDq};
// Enabled exactly when the automatic ones are not. A running sequence still uses several of these
// ids while the buttons are disabled, because RunStepButton calls their functions directly instead
// of clicking them.
inline constexpr int kManualButtons[] = {
    adjust_id::kMaCalibrateFull, adjust_id::kMaCalibrateZero, adjust_id::kMaWriteZeroFull,
    adjust_id::kMaVerify20,      adjust_id::kMaVerify10,      adjust_id::kMaVerify0,
    adjust_id::kVCalibrateFull,  adjust_id::kVCalibrateZero,  adjust_id::kVWriteZeroFull,
    adjust_id::kVVerify10,       adjust_id::kVVerify5,        adjust_id::kDqVerifyHigh,
    adjust_id::kDqVerifyLow};

kit::DialogTemplate AutoAdjustTemplate();

}  // namespace calibration
