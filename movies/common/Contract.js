.pragma library
// What the movies share with their host windows: the names the host uses for
// the main timeline's variables, for the functions it calls and for the
// commands it handles, the codes both sides read, and the player window's
// title. The host's side is res/MovieContract.h; a test keeps the two alike.

// Main-timeline variables that the host reads or writes. The Information
// movie's fields are named by the host's field table.
var Variable = {
    FlashWidth: "FlashWidth",
    FlashHeight: "FlashHeight",
    PlayingState: "PlayingState",
    isFullScreen: "isFullScreen",
    AspectRatio: "AspectRatio",
    videoWidth: "videoWidth",
    videoHeight: "videoHeight",
    product_name: "product_name",
    product_version: "product_version",
    CaptionBarHeight: "CaptionBarHeight",
    PlayToolsBarHeight: "PlayToolsBarHeight",
    Disagreements: "Disagreements",
    SoundVolume: "SoundVolume",
    isMuting: "isMuting",
    PlaybackSpeed: "PlaybackSpeed",
    videoDuration: "videoDuration",
    PlotRows: "PlotRows",
    PlotStep: "PlotStep",
    PlotMarks: "PlotMarks",
    PlotGaps: "PlotGaps",
    AudioLevels: "AudioLevels"
};

// Functions the host calls (ExternalInterface callbacks).
var Callback = {
    OpenFLV: "OpenFLV",
    PausePlay: "PausePlay",
    ResetLayout: "ResetLayout",
    MovieSeeking: "MovieSeeking",
    Mute: "Mute",
    VolumeChanging: "VolumeChanging",
    ptInRect: "ptInRect",
    SetWindowActive: "SetWindowActive",
    SetZoomRate: "SetZoomRate",
    onAppMessage: "onAppMessage",
    SeekToPercent: "SeekToPercent",
    StepFrame: "StepFrame",
    ChangeSpeed: "ChangeSpeed",
    SaveScreenshot: "SaveScreenshot",
    SetMeasuredDuration: "SetMeasuredDuration",
    ResumeAt: "ResumeAt",
    GetPosition: "GetPosition",
    ShowMessage: "ShowMessage",
    LoadSubtitles: "LoadSubtitles",
    SelectSubtitles: "SelectSubtitles",
    ToggleSubtitles: "ToggleSubtitles",
    ShiftSubtitles: "ShiftSubtitles",
    GetSubtitles: "GetSubtitles",
    AbLoop: "AbLoop",
    SeekTo: "SeekTo",
    ShowPreview: "ShowPreview",
    SetChapters: "SetChapters",
    SetClip: "SetClip"
};

// Commands the movies send (fscommand); the host ignores onDuration and onStatus.
var Command = {
    CloseWindow: "CloseWindow",
    MiniWindow: "MiniWindow",
    OpenFLV: "OpenFLV",
    FullScreen: "FullScreen",
    SetZoom: "SetZoom",
    onDimension: "onDimension",
    onMetaInfo: "onMetaInfo",
    onDuration: "onDuration",
    onStatus: "onStatus",
    PlayFailed: "PlayFailed",
    onPlayback: "onPlayback",
    PreviewAt: "PreviewAt"
};

// The texts of onAppMessage, around the host's context menu.
var AppMessage = {
    ShowMenu: "show_menu",
    HideMenu: "hide_menu"
};

// The texts of VolumeChanging: a step up, a step down, or only the answer.
var VolumeStep = {
    Up: "+",
    Down: "-",
    Query: "="
};

// The texts of ChangeSpeed: a step faster, a step slower, or normal speed.
var SpeedStep = {
    Up: "+",
    Down: "-",
    Normal: "1"
};

// PlayingState: 1 or more means a file is open.
var Playing = {
    NoFile: -1,
    Playing: 1,
    Paused: 2
};

// SetZoomRate's argument.
var Zoom = {
    Half: 3,
    Actual: 1,
    Double: 2
};

// AspectRatio.
var Aspect = {
    Stretch: 0,
    Original: 1,
    Ratio4x3: 2,
    Ratio16x9: 3
};

// GetSubtitles answers the subtitles on offer, one a line: the id, the
// separator, "1" for the one shown (else "0"), the separator, and the name
// to show.
var SubtitleList = {
    Separator: "\t"
};
// SelectSubtitles' argument: a track's id, or Off for none.
var SubtitleTrack = {
    Off: 0
};

// SetChapters' text: one chapter a line in time order, its time in whole
// milliseconds, the separator, its name.
var ChapterList = {
    Separator: "\t"
};
// SetClip's end that is not set: the clip runs from the start, or to the
// end, of the file.
var Clip = {
    Unset: -1
};

// ptInRect's answer: what a press at that point starts.
var Drag = {
    None: 0,
    Move: 1,
    Resize: 2
};

// A second start finds the running player by this title; the player's
// caption shows it until a file is open.
var PlayerWindowTitle = "Tavrin ZAZ Uzeraz";
