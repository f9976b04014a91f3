target_sources(dabbly_game PRIVATE
  engine/Clock.cpp
  engine/Component.cpp
  engine/Input.cpp
  engine/Json.cpp
  engine/Log.cpp
  engine/Node.cpp
  engine/Prefs.cpp
  engine/Random.cpp
  engine/Resources.cpp
  engine/Runtime.cpp
  engine/Template.cpp
  engine/WebRequest.cpp
  engine/ui/UiParts.cpp
)
