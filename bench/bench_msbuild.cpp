// Evaluating a large .dproj: the IDE's property groups for every configuration and platform,
// and thousands of units with forms, read as msbuild would, from memory and from the disk.
#include "BenchInput.h"

#include "project/DelphiProject.h"
#include "project/ProjectFile.h"
#include "project/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

const char* const kPlatforms[] = {"Win32", "Win64", "OSX64", "OSXARM64", "Linux64", "Android", "Android64", "iOSDevice64"};

// About targetBytes of project: Base, Cfg_1 (Debug) and Cfg_2 (Release), each with a group
// per platform that appends to the search path, defines and namespaces; then the units.
std::string GeneratedProject(std::size_t targetBytes, const std::string& mainSource)
{
    std::string xml = std::string("<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\n") +
                      "  <PropertyGroup>\n    <MainSource>" + mainSource + "</MainSource>\n"
                      "    <Config Condition=\"'$(Config)'==''\">Debug</Config>\n"
                      "    <Platform Condition=\"'$(Platform)'==''\">Win32</Platform>\n  </PropertyGroup>\n";
    const char* const configs[][2] = {{"Base", "Base"}, {"Debug", "Cfg_1"}, {"Release", "Cfg_2"}};
    for (const auto& [config, key] : configs) {
        xml += std::string("  <PropertyGroup Condition=\"'$(Config)'=='") + config + "' or '$(" + key +
               ")'!=''\">\n    <" + key + ">true</" + key + ">\n    <CfgParent>Base</CfgParent>\n  </PropertyGroup>\n";
        for (const char* platform : kPlatforms) {
            const std::string child = std::string(key) + "_" + platform;
            xml += std::string("  <PropertyGroup Condition=\"('$(Platform)'=='") + platform + "' and '$(" + key +
                   ")'=='true') or '$(" + child + ")'!=''\">\n    <" + child + ">true</" + child + ">\n  </PropertyGroup>\n";
        }
        for (const char* platform : kPlatforms) {
            const std::string child = std::string(key) + "_" + platform;
            xml += "  <PropertyGroup Condition=\"'$(" + child + ")'!=''\">\n"
                   "    <DCC_UnitSearchPath>lib\\$(Platform)\\" + config + ";$(BDS)\\lib\\" + platform +
                   ";$(DCC_UnitSearchPath)</DCC_UnitSearchPath>\n"
                   "    <DCC_Define>" + config + "_" + platform + ";$(DCC_Define)</DCC_Define>\n"
                   "    <DCC_Namespace>System;Xml;Data;Vcl;Vcl.Imaging;$(DCC_Namespace)</DCC_Namespace>\n"
                   "    <VerInfo_Keys>CompanyName=;FileDescription=$(MSBuildProjectName);FileVersion=1.0.0.0</VerInfo_Keys>\n"
                   "    <Icon_MainIcon>$(BDS)\\bin\\delphi_PROJECTICON.ico</Icon_MainIcon>\n  </PropertyGroup>\n";
        }
    }
    xml += "  <ItemGroup>\n    <DelphiCompile Include=\"$(MainSource)\"><MainSource>MainSource</MainSource></DelphiCompile>\n";
    for (int unit = 0; xml.size() < targetBytes; ++unit) {
        const std::string name = "Unit" + std::to_string(unit);
        xml += "    <DCCReference Include=\"source\\forms\\" + name + ".pas\">\n      <Form>Form" + std::to_string(unit) +
               "</Form>\n      <FormType>dfm</FormType>\n    </DCCReference>\n";
    }
    xml += "    <BuildConfiguration Include=\"Debug\"><Key>Cfg_1</Key><CfgParent>Base</CfgParent></BuildConfiguration>\n"
           "    <BuildConfiguration Include=\"Release\"><Key>Cfg_2</Key><CfgParent>Base</CfgParent></BuildConfiguration>\n"
           "  </ItemGroup>\n</Project>\n";
    return xml;
}

const std::string& Project300K()
{
    static const std::string xml = GeneratedProject(300 * 1024, "quellora-bench-Big.dpr");
    return xml;
}

void BM_EvaluateDproj300K(benchmark::State& state)
{
    const std::string& xml = Project300K();
    // A folder that is not there: the evaluation alone, no main source read from the disk.
    const std::string path = "/nonexistent-bench/Big.dproj";
    std::size_t units = 0;
    for (auto _ : state) {
        const TProjectFile project = ReadDelphiProject(xml, path, {"Release", "Win64"});
        units = project.units.size();
        benchmark::DoNotOptimize(units);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
    state.counters["units"] = static_cast<double>(units);
    state.counters["kilobytes"] = static_cast<double>(xml.size()) / 1024.0;
}
BENCHMARK(BM_EvaluateDproj300K)->Unit(benchmark::kMillisecond);

// The XML parse alone, to tell what the evaluation adds to it.
void BM_ParseDproj300K(benchmark::State& state)
{
    const std::string& xml = Project300K();
    for (auto _ : state) {
        const TXmlDocument document = ParseXml(xml);
        benchmark::DoNotOptimize(document.root.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ParseDproj300K)->Unit(benchmark::kMillisecond);

// The same from a file beside its .dpr, as opening it in the panel does (without the model).
void BM_ReadDprojFile300K(benchmark::State& state)
{
    const std::string path = BenchFile("Big.dproj", Project300K());
    BenchFile("Big.dpr", // named in the project as BenchFile names it
               "program Big;\nuses\n  Vcl.Forms,\n  Unit0 in 'source\\forms\\Unit0.pas' {Form0};\nbegin\nend.\n");
    for (auto _ : state) {
        const TProjectFile project = ReadProjectFile(path);
        benchmark::DoNotOptimize(project.units.size());
    }
}
BENCHMARK(BM_ReadDprojFile300K)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
