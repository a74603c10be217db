import CorvidHall.Widgets

// The crop page of a profile picture, a per-server picture or a server icon: a circle, JPEG.
ImageCropScreen {
    objectName: "avatarCropScreen"
    shape: "circle"
    output: "jpeg"
}
