// quellora-cli coding FILE and decode --coding NAME|auto FILE: a file's coding, and its text as UTF-8.
#include "cli/CliCoding.h"
#include "cli/Commands.h"

#include "coding/CodingConverter.h"
#include "coding/CodingDetector.h"
#include "coding/StreamDecoding.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"

#include <iostream>

// Both commands check their arguments, settle the coding and write to stdout, leaving failures to
// travel on as exceptions. One prints the coding's name and whether it was detected; the other
// converts the whole file.
int RunCodingCommand(const TCliArgs& args)
{
    if (args.size() != 1) {
        return CommandUsage("coding");
    }
    const TCodingGuess guess = DetectTextCoding(ReadCodingSample(args[0]));
    std::cout << guess.Coding.Name() << ' ' << (guess.Detected ? "erkannt" : "Vorgabe") << '\n';
    return 0;
}

int RunDecodeCommand(const TCliArgs& args)
{
    if (args.size() != 3 || args[0] != "--coding") {
        return CommandUsage("decode");
    }
    const std::string& fileName = args[2];
    const TTextCoding coding = CliCoding(args[1], fileName);
    TCodingConverter converter{coding};
    // With "auto" CliCoding has already sampled the file by name; this separate stream is the one
    // decoded.
    TFileStream input(fileName, TFileMode::fmOpenRead);
    DecodeStream(input, converter, WriteStdout);
    return 0;
}
