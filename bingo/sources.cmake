target_sources(dabbly_game PRIVATE
  bingo/BingYaZhuaCtrl.cpp
  bingo/RaltoSumaryCtrl.cpp
  bingo/BingoGirdNode.cpp
  bingo/BingoPatterns.cpp
  bingo/BingoShape.cpp
  bingo/RaltoGird.cpp
  bingo/PlayerDataMannager.cpp
  bingo/BingoRoundRules.cpp
  bingo/BingoCountCtrl.cpp
  bingo/BingoGameUiCtrl.cpp
  bingo/BingoToolUiCtrl.cpp
  bingo/RaltoGamePanelCtrl.cpp
  bingo/RaltoReadingUICtrl.cpp
  bingo/SwinpCard.cpp
  bingo/NaturalBingo.cpp
)
