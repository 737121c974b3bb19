-- The example lamp. While the player looks at the block its button shows; a click switches the
-- lamp. The state lives in the block's data store, so a saved level keeps it, and the block's one
-- connection point sends it on as a signal to whatever is wired to it.

local on = bm:GetBool("on", false)

local function show()
  bm.DifTexture = on and "lamp_on.png" or "lamp_off.png"
  bm:SetButtonText(on and "Lamp off" or "Lamp on")
  bm:SetConnectionOutput(on, 1)
end

-- The connection point exists from here on (not yet while this file's top level runs).
function start()
  bm:EnableButton(true)
  show()
end

function onButtonClick()
  on = not on
  bm:SetBool("on", on)
  show()
end

-- Any block may take the lamp's signal.
function canConnect(otherName, ownPoint, otherPoint, second)
  return true
end
