.pragma library
// The look of all three movies, so the player, About and Information windows
// read as one program: a dark skin with one blue accent.
var stage = "#000000";
var video = "#000000";
var background = "#16191e";
var backgroundLow = "#111318";
var panel = "#1d2128";
var panelTranslucent = "#e61d2128";
// The on-screen message: the panel, nearly opaque over any picture.
var osdBackground = "#e6111318";
var captionActive = "#262c35";
var captionInactive = "#1c2026";
var captionLine = "#3a91f5";
var text = "#e7eaef";
var textDim = "#8b95a4";
var textFaint = "#5d6673";
var heading = "#5aa7ff";
var rule = "#2c323c";
var accent = "#3a91f5";
var accentHover = "#5aa7ff";
var track = "#3a414d";
var loaded = "#5b6472";
var hover = "#313843";
var pressed = "#3a4350";
var danger = "#e5484d";
// The clip marked for saving, on the seek bar.
var clip = "#f2a93b";
var dangerPressed = "#b93a3e";
var fontFamily = "DejaVu Sans";
// The plot of a file: video under audio, findings in the alarm colours.
var plotVideo = accent;
var plotAudio = "#5dbb63";
var plotKeyFrame = "#e7eaef";
var plotGap = "#5d6673";
var plotError = danger;
var plotWarning = "#f2a93b";

// Bar metrics, in pixels: the caption bar of every window, the player's
// play-tools bar (the player lays its picture out between the two).
var captionBarHeight = 27;
var playToolsBarHeight = 39;
