#pragma once

#include <QString>
#include <QtGlobal>

namespace ventolux {

// The persistent options of Ventolux, each named after its key in rorav.ini. The window
// geometry, the port name, the relay address and port, the log interval, the colours and the
// fonts are not here: the main window's components hold them.
struct ProgramSettings {
    // Section Alles
    QString MyLocator = QStringLiteral("JO30XN");
    QString APRSDatei;                 // ProgramFolder + "aprs.txt"
    quint16 APRSIntervall = 1;         // minutes; 0 = no APRS file on schedule
    qint32 Zeitzone = 1;               // local time minus UTC in hours
    quint8 ZeitzoneIndex = 11;
    bool CatchPeak = false;
    bool NormalRegen = true;
    bool regnBeheizt = false;
    bool APRSRechnerZeit = true;
    bool autoImport = true;
    bool autoRead = true;
    bool autoLog = true;
    bool autoAPRS = true;
    bool EOFKennung = false;

    // Section WinGT
    bool ReadMinute = false;
    bool ReadManuell = true;
    bool ImportManuell = true;
    QString WinGTImport;               // ProgramFolder
    QString WinGTRead;                 // ProgramFolder

    // Section ClientServer
    bool ClientActive = false;         // the input "Aktiv" opens: the relay, else the serial port;
                                       // each OK of "Client/Server..." carried out sets it

    // Section Wetterlog
    quint8 LogUpdate = 0;              // 0 daily, 1 weekly, 2 monthly
    bool LogWochenordner = false;
    bool LogMonatsordner = false;
    bool LogUnterordner = false;
    QString LogOrdner;                 // ProgramFolder

    // Section ASYNOP
    bool ASYNOPArchiv = false;
    bool ASYNOPIntervall = false;      // false "Tageszusammenfassung", true "4x pro Tag"
    bool ASYNOPMonatsordner = false;
    bool ASYNOPWochenordner = false;
    quint8 ASYNOPErdquadrant = 1;
    QString ASYNOPDatei;               // ProgramFolder + "asynoptmp.txt"
    QString ASYNOPAbsender = QStringLiteral("QQ0QQ");
    QString ASYNOPEmpf = QStringLiteral("ASYNOP@DL");
    QString ASYNOPVor = QStringLiteral("Wetterdaten WMR918"); // key "ASYNOPvor"
    QString ASYNOPNach;                                       // key "ASYNOPnach"
    QString ASYNOPLat = QStringLiteral("505");
    QString ASYNOPLong = QStringLiteral("080");

    // Not kept across runs.
    QString ASYNOPBetreff;

    bool operator==(const ProgramSettings&) const = default;

    // The defaults, with the folder settings in programFolder (which ends in "/").
    static ProgramSettings Defaults(const QString& programFolder);
};

// The one set of settings of the program.
ProgramSettings& TheProgramSettings();

} // namespace ventolux
