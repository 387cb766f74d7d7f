#pragma once
// The upgrade decision before the order parameters are written: when the module does not run
// the ordered user program, an unattended chain of boot-loader downloads brings it there.
// Where the ordered boot loader differs from the module's, the IAP program (./IAP.bin) goes
// first, then the boot image named after the ordered boot version (./2.1.bin for 2.1), then,
// after the module has been switched off and on, the ordered user program from the factory
// database. AppSettings::workflowState carries the chain from one download to the next (the
// upgrade's timer 10 runs the next step); every failure leaves it at workflow::kFailed.
//
// The ordered image is fetched from the factory database before the boot loader is touched,
// and the boot version is checked to name a file of the current directory only.

#include <string>

#include "app/MainContext.h"

namespace factory {

// True when the module runs the ordered user program (or none is ordered): the order
// parameters may be written. False when the chain started or was refused.
bool CheckImageVersion(app::MainContext& context);

// True when the module's boot loader is the ordered one (or none is ordered). Otherwise asks
// the factory database for the ordered image and returns false; the IAP download starts with
// the store's answer when the database holds a usable image (the image is not kept).
bool CheckBootVersion(app::MainContext& context);

// Fetches the ordered image and downloads it (workflow state 2); a failed fetch ends the chain.
void DownloadOrderedImage(app::MainContext& context);

// Downloads the image file at `path`; false, ending the chain, when it cannot be read.
bool StartFileDownload(app::MainContext& context, const std::string& path);

}  // namespace factory
