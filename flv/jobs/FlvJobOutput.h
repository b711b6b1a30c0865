// Opening a job's input and output the way every extraction does (an output
// that is the input itself is refused before anything is created or
// truncated), and ending an audio copy the way each of them does.
#pragma once

#include "flv/audio/FlvAudioTrackReader.h"
#include "flv/io/FlvFileReader.h"
#include "flv/io/FlvOutputFile.h"
#include "flv/jobs/FlvJob.h"

#include <string>

namespace flv {

// Opens the input at path into reader; CannotOpenInput with the refusal's
// text, the same as every other command gives.
JobResult OpenJobInput(const std::string& path, FlvFileReader& reader);
// The failure of an input that does not start as FLV does, with its reason.
JobResult NotFlvFailure(const ScanResult& scan);

// Opens outPath, or attaches outFd when it is not negative (outPath then
// only names it in messages). inputFd is the open input.
JobResult OpenJobOutput(int inputFd, const std::string& outPath, int outFd, FlvOutputFile& out);

// The end of an audio copy that gave r: on failure the output is dropped
// and r returned; else the track finished, the output committed, the
// meter put at the end, and the notes added: note (when given), a cut last
// frame, audio the stretch left out.
JobResult EndAudioCopy(JobResult r, FlvOutputFile& out, FlvAudioTrackReader& track,
                       ProgressMeter& meter, bool lastFrameCut, const std::string& outPath,
                       const std::string& note = {});

// The failure of a read or a write, with errno's text.
JobResult ReadFailure(int errorNumber);
JobResult WriteFailure(int errorNumber);

} // namespace flv
